#pragma once
// Objects in a tree and the components that give them behaviour.
//
// Component hooks run in this order: created (when its object is created, before any
// component of the scene starts), shown (each time its object becomes shown in the tree),
// started (once, before its first frame), per frame (for components that ask for it),
// hidden, destroyed (when torn down, also when the scene is replaced).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/types.h"

namespace platform {

class Object;
class Routine;
struct DrawContext;

// Where a UI object sits inside its parent's rectangle, in reference pixels.
// Anchors are fractions of the parent's rectangle (0,0 top-left; 1,1 bottom-right); the
// offsets move the anchored corners. Anchors 0..1 with zero offsets fill the parent.
struct UiRect {
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object& GetObject() const { return *object_; }
    const LivenessToken& LivenessOf() const;
    bool IsStarted() const { return started_; }

    // Routines owned by this component. Starting one runs its first step at once; stopping
    // keeps its place, and starting it again resumes from there.
    void StartRoutine(Routine& routine);
    void StopRoutine(Routine& routine);

    // Life-cycle hooks.
    virtual void OnCreated() {}
    virtual void OnShown() {}
    virtual void OnStarted() {}
    virtual void OnFrame() {}
    virtual void OnHidden() {}
    virtual void OnDestroyed() {}

    // Layout: called before the object's children are placed (grids arrange them here).
    virtual void BeforeLayout() {}

    // Drawing: called in draw order for shown objects.
    virtual void Draw(DrawContext&) {}

    // Taps. A component that blocks taps stops them reaching what lies under it; one that
    // takes them receives press, release and tap when it is the nearest taker of the hit.
    virtual bool BlocksTaps() const { return false; }
    virtual bool TakesTaps() const { return false; }
    virtual bool HitTest(Vec2 screenPoint) const;
    virtual bool IsInteractable() const { return true; }
    virtual void OnPress() {}
    virtual void OnRelease() {}
    virtual void OnTap(Vec2 /*screenPoint*/) {}

    // Keyboard, for the component that has the focus (a text field).
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual bool OnKey(Key /*key*/) { return false; }
    virtual void OnText(std::string_view /*utf8*/) {}

    // For the driver's dump: the component's type name and its readable state.
    virtual const char* TypeName() const { return "Component"; }

protected:
    // Ask for OnFrame every frame while shown.
    void WantFrames(bool on = true) { wantsFrames_ = on; }

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool shownCalled_ = false;
    bool wantsFrames_ = false;
};

class Object {
public:
    explicit Object(std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const LivenessToken& LivenessOf() const { return token_; }
    Ref<Object> GetRef() { return Ref<Object>(this); }

    // Tree.
    Object* Parent() const { return parent_; }
    Object& AddChild(std::string name);
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    Object* FindChild(std::string_view name) const;
    // A path of child names joined by '/', relative to this object.
    Object* Find(std::string_view path) const;
    // Names from the root below the scene joined by '/'.
    std::string Path() const;
    // Draw this object over its siblings (last child is drawn last).
    void MoveToFront();
    bool IsUnder(const Object& ancestor) const;

    // Shown or hidden.
    bool IsShown() const { return shown_; }
    bool IsShownInTree() const;
    void SetShown(bool shown);
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }

    // Components.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetInParents() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->Get<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Destruction takes effect at the end of the frame; references read empty at once.
    void Destroy();
    bool IsDestroyed() const { return !token_->alive; }

    // Keeps the object (and what it holds) when the scene is replaced.
    void KeepAcrossScenes();

    // UI placement (reference pixels) and its result for this frame (target pixels).
    UiRect rect;
    RectF screenRect;
    // Convenience placements.
    Object& Fill(float inset = 0);
    // A box of w x h reference pixels whose centre lies at (cx, cy) of the parent's width and
    // height fractions, moved by (dx, dy) reference pixels.
    Object& Box(float w, float h, float ax = 0.5f, float ay = 0.5f, float dx = 0, float dy = 0);

    // World placement relative to the parent, in world units (y grows upward).
    Vec3 position;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> c);
    void MarkDestroyed();
    static void NotifyShown(Object& o, bool shown);
    std::unique_ptr<Object> Detach(Object& child);

    std::string name_;
    LivenessToken token_;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool shown_ = true;
    bool destroyQueued_ = false;
};

}  // namespace platform
