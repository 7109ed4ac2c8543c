/*
 * Runs the program frame by frame over two object trees, one replaced with each scene and one kept
 * across scenes. Host input, posted tasks and scene requests are only queued when they arrive;
 * Frame picks them up at fixed points, so hooks run in a known order. Objects marked for
 * destruction stay in their tree until the end of the frame, which lets the component lists
 * gathered earlier hold plain pointers. Layout writes screen rectangles into the objects, and
 * drawing reads them, as hit testing follows the same canvas and world order from the top down.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/store/pref_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/world/camera.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
}

const char* OrientationName(Orientation o) {
    switch (o) {
        case Orientation::Portrait: return "Portrait";
        case Orientation::LandscapeLeft: return "LandscapeLeft";
    }
    return "Portrait";
}

Engine::Engine()
    : sceneRoot_(std::make_unique<Object>("")),
      keptRoot_(std::make_unique<Object>("")),
      store_(std::make_unique<MemoryStore>()),
      tweens_(std::make_unique<TweenSystem>()) {
    assert(!g_current && "only one engine at a time");
    g_current = this;
}

// Both trees get their hooks before either is freed, and g_current is cleared last, so a hook can
// still use Engine::Current() and look into the other tree.
Engine::~Engine() {
    tweens_->Clear();
    TearDown(*sceneRoot_);
    TearDown(*keptRoot_);
    sceneRoot_.reset();
    keptRoot_.reset();
    routines_.Clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

// ---------------------------------------------------------------- the frame

void Engine::Frame(float dt) {
    ++frameCount_;
    // The clamp comes before the time scale: a stall of 2 seconds counts as 1/3, and at scale 2
    // the game clock moves 2/3. While paused the delta is 0, but frames and their hooks go on.
    float step = std::clamp(dt, 0.0f, kMaxDelta);
    delta_ = IsPaused() ? 0.0f : step * timeScale_;
    time_ += delta_;

    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        // Swapping under the lock and running the tasks after it is released lets a task call Post
        // without deadlock; what it posts waits for the next frame.
        tasks.swap(posted_);
    }
    for (auto& t : tasks) t();

    // Starts run on both sides of input: first so that handlers meet started components and fresh
    // rectangles, then again so that whatever the input created is started before its first
    // OnFrame.
    RunStarts();
    UpdateLayout();
    DeliverInput();
    RunStarts();

    frameList_.clear();
    CollectComponents(*sceneRoot_, frameList_, true);
    CollectComponents(*keptRoot_, frameList_, true);
    // Hooks may create objects; the list is this frame's, walked by index.
    for (size_t i = 0; i < frameList_.size(); ++i) {
        Component* c = frameList_[i];
        // Shown and destroyed are tested again here because an earlier OnFrame in this same walk
        // may have hidden or destroyed the object after the list was made.
        if (c->wantsFrames_ && c->started_ && c->object_->IsShownInTree() && !c->object_->IsDestroyed()) c->OnFrame();
    }

    tweens_->Step(delta_);
    routines_.StepTimeWaits(time_);
    RunStarts();

    BuildDrawList();
    routines_.StepEndOfFrame();
    DestroyPending();
    // Comes last because CompleteLoad frees the old scene tree, which the steps above still walk.
    if (pending_.active) {
        if (pending_.framesLeft > 0)
            --pending_.framesLeft;
        else
            CompleteLoad();
    }
}

void Engine::SetPaused(std::string_view reason, bool paused) {
    // Reasons form a set, not a counter: pausing twice for one reason needs a single release,
    // while two different reasons must both be released before time runs again.
    auto it = std::find(pauseReasons_.begin(), pauseReasons_.end(), reason);
    if (paused && it == pauseReasons_.end()) pauseReasons_.emplace_back(reason);
    if (!paused && it != pauseReasons_.end()) pauseReasons_.erase(it);
}

// Parents come before their children, and siblings in order. A destroyed root, or a hidden one
// with shownOnly, cuts off its whole subtree.
void Engine::CollectComponents(Object& root, std::vector<Component*>& out, bool shownOnly) const {
    if (root.IsDestroyed() || (shownOnly && !root.IsShown())) return;
    for (auto& c : root.Components()) out.push_back(c.get());
    for (size_t i = 0; i < root.Children().size(); ++i) CollectComponents(*root.Children()[i], out, shownOnly);
}

void Engine::Awaken(Object& subtree) {
    std::vector<Component*> list;
    CollectComponents(subtree, list, false);
    for (Component* c : list) {
        if (c->created_ || c->object_->IsDestroyed()) continue;
        // Each flag is set before its hook is called, so a hook that leads back into Awaken cannot
        // run it twice. Hidden components are created too, but OnShown waits until they are shown
        // in the tree.
        c->created_ = true;
        c->OnCreated();
        if (!c->object_->IsDestroyed() && c->object_->IsShownInTree() && !c->shownCalled_) {
            c->shownCalled_ = true;
            c->OnShown();
        }
    }
}

// Runs all created hooks of a round before any started hook, so OnStarted can count on the others
// in the list having been created. A start may build new objects, hence further rounds until one
// starts nothing. The limit of 8 stops an endless chain; the rest waits for the next call.
void Engine::RunStarts() {
    // Components built outside a template (plain AddChild) are awakened here.
    for (int round = 0; round < 8; ++round) {
        std::vector<Component*>& list = startList_;
        list.clear();
        CollectComponents(*sceneRoot_, list, true);
        CollectComponents(*keptRoot_, list, true);
        bool any = false;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c->object_->IsDestroyed()) continue;
            if (!c->created_) {
                c->created_ = true;
                c->OnCreated();
                if (c->object_->IsDestroyed()) continue;
                if (c->object_->IsShownInTree() && !c->shownCalled_) {
                    c->shownCalled_ = true;
                    c->OnShown();
                }
            }
        }
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c->started_ || !c->created_ || c->object_->IsDestroyed() || !c->object_->IsShownInTree()) continue;
            c->started_ = true;
            any = true;
            c->OnStarted();
        }
        if (!any) return;
    }
}

// ---------------------------------------------------------------- destruction

void Engine::TearDown(Object& o) {
    // Hidden hooks first (for what was shown), then destroyed hooks, children before parents'
    // later siblings: every component hears about the end while the tree is still whole.
    std::vector<Component*> list;
    CollectComponents(o, list, false);
    // CollectComponents skips destroyed objects; a torn-down tree is already marked, so walk
    // it directly.
    list.clear();
    // Walks every child, hidden or destroyed, since each created component is owed its
    // OnDestroyed. The list is complete before the first hook runs, so hooks do not disturb the
    // walk.
    std::function<void(Object&)> walk = [&](Object& x) {
        for (auto& c : x.Components()) list.push_back(c.get());
        for (size_t i = 0; i < x.Children().size(); ++i) walk(*x.Children()[i]);
    };
    walk(o);
    for (Component* c : list) {
        if (c->shownCalled_) {
            c->shownCalled_ = false;
            c->OnHidden();
        }
    }
    for (Component* c : list)
        if (c->created_) c->OnDestroyed();
    o.MarkDestroyed();
}

// Removes queued or destroyed objects after their hooks have run. A child is moved out of the list
// before it is freed, so its destructor runs when the parent's list is already consistent. The
// index stays put after an erase because the next sibling slides into that place.
void Engine::DestroyPending() {
    std::function<void(Object&)> sweep = [&](Object& parent) {
        auto& kids = parent.children_;
        for (size_t i = 0; i < kids.size();) {
            Object& child = *kids[i];
            if (child.destroyQueued_ || (child.IsDestroyed() && !parent.IsDestroyed())) {
                TearDown(child);
                std::unique_ptr<Object> gone = std::move(kids[i]);
                kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(i));
                gone.reset();
                continue;
            }
            sweep(child);
            ++i;
        }
    };
    sweep(*sceneRoot_);
    sweep(*keptRoot_);
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int number, std::string name, SceneBuilder builder) {
    scenes_.push_back(std::make_unique<SceneEntry>(SceneEntry{number, std::move(name), std::move(builder)}));
}

void Engine::AliasScene(std::string alias, std::string target) { aliases_[std::move(alias)] = std::move(target); }

// An alias wins over a scene registered under the same name and is followed one step only, so an
// alias of an alias finds nothing. With duplicate names the first registered scene is found.
const Engine::SceneEntry* Engine::FindScene(std::string_view name) const {
    std::string_view wanted = name;
    if (auto it = aliases_.find(name); it != aliases_.end()) wanted = it->second;
    for (auto& s : scenes_)
        if (s->name == wanted) return s.get();
    return nullptr;
}

bool Engine::HasScene(std::string_view name) const { return FindScene(name) != nullptr; }

bool Engine::LoadScene(std::string_view name, bool async) {
    const SceneEntry* entry = FindScene(name);
    if (!entry) {
        Log::EngineError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered.");
        return false;
    }
    RequestLoad(entry, async);
    return true;
}

bool Engine::LoadScene(int number, bool async) {
    for (auto& s : scenes_) {
        if (s->number == number) {
            RequestLoad(s.get(), async);
            return true;
        }
    }
    Log::EngineError("Scene number " + std::to_string(number) + " couldn't be loaded because it is not registered.");
    return false;
}

// Replaces the scene tree at once, so it must not be called from a hook or handler: the frame
// around it would go on with pointers into the freed tree.
bool Engine::OpenScene(int number) {
    if (!LoadScene(number, false)) return false;
    CompleteLoad();
    return true;
}

void Engine::RequestLoad(const SceneEntry* entry, bool async) {
    pending_.active = true;
    pending_.entry = entry;
    // Frame tests this at its end: 0 completes in the same frame, while 1 is counted down there
    // and completes a frame later. A second request before that replaces the first.
    pending_.framesLeft = async ? 1 : 0;
}

void Engine::CompleteLoad() {
    const SceneEntry* entry = pending_.entry;
    // Cleared before any hook or builder runs, so a load they request is kept for a later frame.
    // The entry pointer stays good because scenes_ holds each entry in its own allocation.
    pending_ = PendingLoad{};
    if (focus_ && !focus_->GetObject().IsUnder(*keptRoot_)) focus_.reset();
    pressed_.reset();
    // Tweens of the old scene go with it; a kept object's tweens stay.
    TearDown(*sceneRoot_);
    sceneRoot_ = std::make_unique<Object>("");
    sceneName_ = entry->name;
    sceneNumber_ = entry->number;
    entry->builder(*sceneRoot_);
    Awaken(*sceneRoot_);
}

Object* Engine::FindObject(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    if (Object* o = sceneRoot_->Find(path)) return o;
    return keptRoot_->Find(path);
}

// ---------------------------------------------------------------- input

void Engine::PointerDown(Vec2 p) { input_.push_back({InputEvent::Down, p}); }
void Engine::PointerUp(Vec2 p) { input_.push_back({InputEvent::Up, p}); }
void Engine::KeyPress(Key key) { input_.push_back({InputEvent::KeyDown, {}, key}); }
void Engine::TypeText(std::string utf8) { input_.push_back({InputEvent::Text, {}, Key::Char, std::move(utf8)}); }

void Engine::SetFocus(Component* c) {
    Component* old = focus_.get();
    if (old == c) return;
    // Stored before either side is told, so a handler that asks Focus() gets the new answer.
    focus_ = c ? Ref<Component>(c) : Ref<Component>();
    if (old) old->OnFocusChanged(false);
    if (c) c->OnFocusChanged(true);
}

void Engine::DeliverInput() {
    std::vector<InputEvent> events;
    // Input that a handler adds goes into the emptied queue and is delivered next frame, so this
    // loop always ends.
    events.swap(input_);
    unfocusedText_.clear();
    for (auto& e : events) {
        switch (e.kind) {
            case InputEvent::Down: HandleDown(e.point); break;
            case InputEvent::Up: HandleUp(e.point); break;
            case InputEvent::KeyDown:
                // The break leaves the switch: a focused component that uses Escape keeps it from
                // the back handler.
                if (Component* f = focus_.get(); f && f->OnKey(e.key)) break;
                if ((e.key == Key::Escape) && backHandler_) backHandler_();
                break;
            case InputEvent::Text:
                if (Component* f = focus_.get())
                    f->OnText(e.text);
                else
                    unfocusedText_ += e.text;
                break;
        }
    }
}

namespace {

// A canvas ends the descent, so a canvas nested in another is not listed by itself and belongs to
// the outer one.
void CollectCanvasesAndWorld(Object& root, DrawOrder& order) {
    for (size_t i = 0; i < root.Children().size(); ++i) {
        Object& child = *root.Children()[i];
        if (child.IsDestroyed() || !child.IsShown()) continue;
        if (const Canvas* c = child.Get<Canvas>())
            order.canvases.push_back({&child, c});
        else {
            order.world.push_back(&child);
            CollectCanvasesAndWorld(child, order);
        }
    }
}

void OrderOf(Object& scene, Object& kept, DrawOrder& order) {
    order.world.clear();
    order.canvases.clear();
    CollectCanvasesAndWorld(scene, order);
    CollectCanvasesAndWorld(kept, order);
    // Insertion sort: stable and in place (stable_sort takes a buffer each call), and quick on
    // the few canvases a scene has.
    auto& c = order.canvases;
    // Equal orders are never swapped: orders 2, 1, 1 become 1, 1, 2 with the two 1s as they were,
    // and scene canvases stay before kept ones.
    for (size_t i = 1; i < c.size(); ++i)
        for (size_t j = i; j > 0 && c[j].second->sortOrder < c[j - 1].second->sortOrder; --j) std::swap(c[j], c[j - 1]);
}

// Last object in draw order under p that blocks taps, within one UI subtree.
Object* TopmostIn(Object& o, Vec2 p) {
    if (o.IsDestroyed() || !o.IsShown()) return nullptr;
    if (!InheritedBlocksTaps(o)) return nullptr;
    // Later children are drawn over earlier ones and over the object itself, so they are asked
    // first, from the last back.
    for (size_t i = o.Children().size(); i-- > 0;)
        if (Object* hit = TopmostIn(*o.Children()[i], p)) return hit;
    for (auto& c : o.Components())
        if ((c->BlocksTaps() || c->TakesTaps()) && c->HitTest(p)) return &o;
    return nullptr;
}

// Climbs from the object hit to the nearest one that takes taps, so a tap on a label inside a
// button reaches the button.
Component* TakerOf(Object* hit) {
    for (Object* o = hit; o; o = o->Parent())
        for (auto& c : o->Components())
            if (c->TakesTaps()) return c.get();
    return nullptr;
}
}  // namespace

Component* Engine::HitTaker(Vec2 p) const {
    DrawOrder order;
    OrderOf(*sceneRoot_, *keptRoot_, order);
    // The first hit settles the search even if no taker is found above it: a plain blocking panel
    // returns null and shields the canvases and world objects below.
    for (size_t i = order.canvases.size(); i-- > 0;) {
        if (Object* hit = TopmostIn(*order.canvases[i].first, p)) return TakerOf(hit);
    }
    for (size_t i = order.world.size(); i-- > 0;) {
        Object* o = order.world[i];
        if (!o->IsShownInTree()) continue;
        for (auto& c : o->Components())
            if ((c->BlocksTaps() || c->TakesTaps()) && c->HitTest(p)) return TakerOf(o);
    }
    return nullptr;
}

void Engine::HandleDown(Vec2 p) {
    Component* taker = HitTaker(p);
    pressed_.reset();
    // A press on something disabled presses nothing, yet it still takes the focus away unless it
    // landed on the focused component itself.
    if (!taker || !taker->IsInteractable() || !InheritedInteractable(taker->GetObject())) {
        if (focus_ && (!taker || taker != focus_.get())) SetFocus(nullptr);
        return;
    }
    if (focus_ && taker != focus_.get()) SetFocus(nullptr);
    pressed_ = Ref<Component>(taker);
    taker->OnPress();
}

void Engine::HandleUp(Vec2 p) {
    Component* pressed = pressed_.get();
    pressed_.reset();
    if (!pressed) return;
    // The release is reported wherever the pointer went up; a tap needs the same taker under it.
    // The hit test comes after OnRelease, so it sees any change that hook made.
    pressed->OnRelease();
    Component* taker = HitTaker(p);
    if (taker == pressed && pressed->IsInteractable() && InheritedInteractable(pressed->GetObject())) pressed->OnTap(p);
}

// ---------------------------------------------------------------- threads

void Engine::Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(task));
}

// ---------------------------------------------------------------- screen

void Engine::SetScreenSize(int w, int h) { screen_ = {static_cast<float>(w), static_cast<float>(h)}; }

void Engine::SetOrientation(Orientation o) {
    if (o == orientation_) return;
    orientation_ = o;
    if (orientationListener_) orientationListener_(o);
}

// ---------------------------------------------------------------- layout and drawing

namespace {
void LayoutChildren(Object& parent, float scale) {
    // Runs before the children's rectangles are read, so a component can still arrange its
    // children in this pass.
    for (auto& c : parent.Components()) c->BeforeLayout();
    const RectF pr = parent.screenRect;
    for (size_t i = 0; i < parent.Children().size(); ++i) {
        Object& c = *parent.Children()[i];
        const UiRect& r = c.rect;
        // Anchors are fractions of the parent, offsets are scaled pixels. In a parent 1080 wide at
        // x 0 with scale 2, both anchors 0.5 and offsets -50 and 50 give 440 to 640, a width of
        // 200. Crossed edges give size 0.
        float x0 = pr.x + pr.w * r.anchorMin.x + r.offsetMin.x * scale;
        float y0 = pr.y + pr.h * r.anchorMin.y + r.offsetMin.y * scale;
        float x1 = pr.x + pr.w * r.anchorMax.x + r.offsetMax.x * scale;
        float y1 = pr.y + pr.h * r.anchorMax.y + r.offsetMax.y * scale;
        c.screenRect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        LayoutChildren(c, scale);
    }
}

void LayoutCanvases(Object& root, Vec2 size) {
    for (size_t i = 0; i < root.Children().size(); ++i) {
        Object& child = *root.Children()[i];
        if (const Canvas* canvas = child.Get<Canvas>()) {
            child.screenRect = {0, 0, size.x, size.y};
            LayoutChildren(child, canvas->ScaleFor(size));
        } else {
            LayoutCanvases(child, size);
        }
    }
}

void DrawUi(Object& o, DrawContext& ctx, float alpha) {
    if (o.IsDestroyed() || !o.IsShown()) return;
    // Groups multiply down the tree: 0.5 inside 0.5 draws at 0.25. An almost invisible object is
    // skipped with its whole subtree.
    if (const auto* g = o.Get<CanvasGroup>()) alpha *= g->alpha;
    if (alpha <= 0.001f) return;
    ctx.rect = o.screenRect;
    ctx.alpha = alpha;
    for (auto& c : o.Components()) {
        ctx.rect = o.screenRect;
        ctx.alpha = alpha;
        c->Draw(ctx);
    }
    const bool clip = o.Get<ClipArea>() != nullptr;
    // Pushed after the object's own components have drawn, so the clip holds for its children
    // only.
    if (clip) ctx.list.PushClip(o.screenRect);
    for (size_t i = 0; i < o.Children().size(); ++i) DrawUi(*o.Children()[i], ctx, alpha);
    if (clip) ctx.list.PopClip();
}

void DrawWorld(Object& o, DrawContext& ctx) {
    if (o.IsDestroyed() || !o.IsShown() || o.Get<Canvas>()) return;
    for (auto& c : o.Components()) {
        ctx.alpha = 1;
        c->Draw(ctx);
    }
    for (size_t i = 0; i < o.Children().size(); ++i) DrawWorld(*o.Children()[i], ctx);
}
}  // namespace

void Engine::LayoutTree(Vec2 size) {
    LayoutCanvases(*sceneRoot_, size);
    LayoutCanvases(*keptRoot_, size);
}

void Engine::UpdateLayout() { LayoutTree(screen_); }

void Engine::DrawTree(DrawList& list, Vec2 size) {
    list.Clear();
    // Layout must match the target's size, as the rectangles drawn below are the ones it stores in
    // the objects.
    LayoutTree(size);
    DrawContext ctx{list, {0, 0, size.x, size.y}, 1, 1, size};
    if (Camera* cam = Camera::Main()) list.FillRect({0, 0, size.x, size.y}, cam->background);
    for (size_t i = 0; i < sceneRoot_->Children().size(); ++i) DrawWorld(*sceneRoot_->Children()[i], ctx);
    for (size_t i = 0; i < keptRoot_->Children().size(); ++i) DrawWorld(*keptRoot_->Children()[i], ctx);
    OrderOf(*sceneRoot_, *keptRoot_, drawOrder_);
    for (auto& [obj, canvas] : drawOrder_.canvases) {
        ctx.scale = canvas->ScaleFor(size);
        DrawUi(*obj, ctx, 1);
    }
}

const DrawList& Engine::BuildDrawList() {
    // The two lists take turns: with current_ at 0 the new frame goes into list 1 and is compared
    // with list 0. A returned list is therefore overwritten by the second build after it.
    const int next = 1 - current_;
    DrawTree(drawLists_[next], screen_);
    const DrawList& a = drawLists_[next];
    const DrawList& b = drawLists_[current_];
    changed_ = !a.SameAs(b) || frameCount_ <= 1;
    current_ = next;
    return drawLists_[current_];
}

void Engine::BuildDrawListFor(DrawList& out, Vec2 size) {
    DrawTree(out, size);
    // Puts the screen's own rectangles back; otherwise taps and later code would meet those of the
    // other size.
    LayoutTree(screen_);
}

// ---------------------------------------------------------------- services

PrefStore& Engine::Store() { return *store_; }
void Engine::SetStore(std::unique_ptr<PrefStore> store) { store_ = std::move(store); }

void Engine::OpenUrl(const std::string& url) {
    Log::Info("Opening " + url);
    if (openUrl) openUrl(url);
}

EngineStats Engine::Stats() const {
    EngineStats s;
    // Leaves out the two root objects and whatever lies under a destroyed object.
    std::function<void(const Object&)> walk = [&](const Object& o) {
        if (o.IsDestroyed()) return;
        ++s.objects;
        s.components += o.Components().size();
        for (auto& c : o.Children()) walk(*c);
    };
    for (auto& c : sceneRoot_->Children()) walk(*c);
    for (auto& c : keptRoot_->Children()) walk(*c);
    s.routines = routines_.Waiting();
    s.tweens = tweens_->Count();
    return s;
}

}  // namespace platform
