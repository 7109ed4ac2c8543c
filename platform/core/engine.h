#pragma once
// The engine: the frame loop, scenes, time, input, the main-thread queue and the settings a
// host honours. One engine is current at a time (the host's, or a test's).
//
// One frame: posted tasks run → components waiting to start start → input events reach
// their handlers → per-frame hooks → tweens and routines waiting for game time step → the
// draw list is built → routines waiting for the frame's end resume → destroyed objects go →
// a pending scene load completes.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/draw/draw_list.h"
#include "platform/routine/routine.h"

namespace platform {

class PrefStore;
class TweenSystem;
class Canvas;

// World objects and UI canvases in the order they are drawn.
struct DrawOrder {
    std::vector<Object*> world;
    std::vector<std::pair<Object*, const Canvas*>> canvases;
};

enum class Orientation : uint8_t { Portrait, LandscapeLeft };
const char* OrientationName(Orientation o);


using SceneBuilder = std::function<void(Object& root)>;

// A template builds an object tree under a parent and hands back its root component.
template <class T>
using Template = std::function<T&(Object& parent)>;

// What drawing components receive.
struct DrawContext {
    DrawList& list;
    RectF rect;          // the object's rectangle on the target (UI objects)
    float alpha = 1;     // inherited from canvas groups
    float scale = 1;     // target pixels per reference pixel of the object's canvas
    Vec2 targetSize;     // the whole target, in pixels
};

struct EngineStats {
    size_t objects = 0, components = 0, routines = 0, tweens = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // ---- the frame
    // Runs one whole frame that took dt seconds of real time.
    void Frame(float dt);
    int FrameCount() const { return frameCount_; }

    // ---- time
    float Delta() const { return delta_; }
    double Time() const { return time_; }
    // Game time stops while any reason holds (the app in the background, a full-screen ad).
    void SetPaused(std::string_view reason, bool paused);
    bool IsPaused() const { return !pauseReasons_.empty(); }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    // The longest step one frame may count, so a stall does not leap a game clock.
    static constexpr float kMaxDelta = 1.0f / 3.0f;

    // ---- scenes
    void RegisterScene(int number, std::string name, SceneBuilder builder);
    void AliasScene(std::string alias, std::string target);
    // At once: the scene is replaced at the end of the current frame. Async: at the end of
    // the next frame. Returns false (and logs) when no scene answers to the name.
    bool LoadScene(std::string_view name, bool async = false);
    bool LoadScene(int number, bool async = false);
    bool SceneLoadPending() const { return pending_.active; }
    // Opens a scene right now, outside any frame (the first scene when a host starts).
    bool OpenScene(int number);
    const std::string& SceneName() const { return sceneName_; }
    int SceneNumber() const { return sceneNumber_; }
    bool HasScene(std::string_view name) const;
    Object& SceneRoot() { return *sceneRoot_; }
    Object& KeptRoot() { return *keptRoot_; }
    // Looks a path up from the scene root, then among the objects kept across scenes.
    Object* FindObject(std::string_view path) const;

    // Runs the created and shown hooks of a freshly built subtree.
    void Awaken(Object& subtree);

    // ---- input from the host, delivered at the next frame
    void PointerDown(Vec2 screen);
    void PointerUp(Vec2 screen);
    void KeyPress(Key key);
    void TypeText(std::string utf8);
    // The component that receives keys and typed text (a text field), or none.
    void SetFocus(Component* c);
    Component* Focus() const { return focus_.get(); }
    // Text typed this frame while no component had the focus (developer keys such as the
    // screenshot key read it); empty again when the next frame's input arrives.
    const std::string& UnfocusedText() const { return unfocusedText_; }
    // Called for the back key when nothing focused used it.
    void SetBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }

    // ---- hand-over from other threads
    // Thread safe: runs the task on the main thread at the start of the next frame.
    void Post(std::function<void()> task);

    // ---- screen and the settings a host honours
    void SetScreenSize(int w, int h);
    Vec2 ScreenSize() const { return screen_; }
    void SetOrientation(Orientation o);
    Orientation GetOrientation() const { return orientation_; }
    void OnOrientationChange(std::function<void(Orientation)> f) { orientationListener_ = std::move(f); }
    int targetFrameRate = 60;
    int sleepTimeout = 0;      // -1: never sleep
    int vSyncCount = 1;

    // ---- drawing
    // Lays the UI out and builds this frame's draw list.
    const DrawList& BuildDrawList();
    const DrawList& LastDrawList() const { return drawLists_[current_]; }
    // True when the last built list differs from the one before it.
    bool FrameChanged() const { return changed_; }
    // Draws the tree into a list of any size (screenshots).
    void BuildDrawListFor(DrawList& out, Vec2 size);
    // Lays out the UI for the current screen (done each frame; call after changing rects).
    void UpdateLayout();

    // ---- services
    PrefStore& Store();
    void SetStore(std::unique_ptr<PrefStore> store);
    RoutineScheduler& Routines() { return routines_; }
    TweenSystem& Tweens() { return *tweens_; }
    // Opens a URL where the host can (a store page); hosts set it.
    std::function<void(const std::string&)> openUrl;
    void OpenUrl(const std::string& url);
    EngineStats Stats() const;

private:
    struct SceneEntry {
        int number;
        std::string name;
        SceneBuilder builder;
    };
    struct PendingLoad {
        bool active = false;
        const SceneEntry* entry = nullptr;
        int framesLeft = 0;
    };
    struct InputEvent {
        enum Kind { Down, Up, KeyDown, Text } kind;
        Vec2 point;
        Key key = Key::Char;
        std::string text;
    };

    const SceneEntry* FindScene(std::string_view name) const;
    void RequestLoad(const SceneEntry* entry, bool async);
    void CompleteLoad();
    void RunStarts();
    void CollectComponents(Object& root, std::vector<Component*>& out, bool shownOnly) const;
    void DeliverInput();
    void HandleDown(Vec2 p);
    void HandleUp(Vec2 p);
    Component* HitTaker(Vec2 p) const;
    void DestroyPending();
    void TearDown(Object& o);
    void DrawTree(DrawList& list, Vec2 size);
    void LayoutTree(Vec2 size);

    std::unique_ptr<Object> sceneRoot_;
    std::unique_ptr<Object> keptRoot_;
    std::vector<std::unique_ptr<SceneEntry>> scenes_;
    std::map<std::string, std::string, std::less<>> aliases_;
    std::string sceneName_;
    int sceneNumber_ = -1;
    PendingLoad pending_;

    float delta_ = 0;
    double time_ = 0;
    float timeScale_ = 1;
    int frameCount_ = 0;
    std::vector<std::string> pauseReasons_;

    std::vector<InputEvent> input_;
    std::string unfocusedText_;
    Ref<Component> pressed_;
    Ref<Component> focus_;
    std::function<void()> backHandler_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;

    Vec2 screen_{1080, 1920};
    Orientation orientation_ = Orientation::Portrait;
    std::function<void(Orientation)> orientationListener_;

    DrawList drawLists_[2];
    int current_ = 0;
    bool changed_ = true;

    std::unique_ptr<PrefStore> store_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenSystem> tweens_;
    std::vector<Component*> frameList_, startList_;
    DrawOrder drawOrder_;
};

// Shorthands for the current engine.
namespace Time {
inline float Delta() { return Engine::Current().Delta(); }
inline double Now() { return Engine::Current().Time(); }
}  // namespace Time

namespace Scenes {
inline bool Load(std::string_view name) { return Engine::Current().LoadScene(name, false); }
inline bool LoadAsync(std::string_view name) { return Engine::Current().LoadScene(name, true); }
inline bool Load(int number) { return Engine::Current().LoadScene(number, false); }
inline bool LoadAsync(int number) { return Engine::Current().LoadScene(number, true); }
}  // namespace Scenes

// Creates an instance of a template under a parent (it shows on the next drawn frame).
template <class T>
T& Create(const Template<T>& tmpl, Object& parent) {
    T& root = tmpl(parent);
    Engine::Current().Awaken(root.GetObject());
    return root;
}

}  // namespace platform
