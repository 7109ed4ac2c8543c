/*
 * Implements the object tree: ownership runs down through the child and component lists, while a
 * plain parent pointer leads back up. An object shares its liveness token with its components, so
 * Destroy makes handles to the whole subtree read empty at once while the memory stays in place.
 * Visibility is a flag per object, and the shown and hidden hooks run when a change takes effect
 * through shown ancestors. World positions are summed along the parents.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/engine.h"
#include "platform/routine/routine.h"

namespace platform {

Component::~Component() = default;

// A component has no token of its own, so a handle to it reads empty as soon as its object is
// destroyed.
const LivenessToken& Component::LivenessOf() const { return object_->LivenessOf(); }

void Component::StartRoutine(Routine& routine) { routine.Start(object_->LivenessOf()); }

void Component::StopRoutine(Routine& routine) { routine.Stop(); }

bool Component::HitTest(Vec2 p) const { return object_->screenRect.Contains(p); }

Object::Object(std::string name) : name_(std::move(name)), token_(std::make_shared<Liveness>()) {}

Object::~Object() {
    // Goes first so that handles already read empty while component and child destructors run.
    token_->alive = false;
    // Components go before children so a component's teardown still sees its children.
    components_.clear();
    children_.clear();
}

Object& Object::AddChild(std::string name) {
    auto child = std::make_unique<Object>(std::move(name));
    child->parent_ = this;
    // A child added to a destroyed parent is born dead, so FindChild and NotifyShown pass over it.
    if (IsDestroyed()) child->token_->alive = false;
    Object& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

Object* Object::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (!c->IsDestroyed() && c->name_ == name) return c.get();
    return nullptr;
}

Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts are skipped: "a//b" finds the same object as "a/b", and an empty path yields
        // this object.
        if (!part.empty()) {
            at = at->FindChild(part);
            if (!at) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(at);
}

std::string Object::Path() const {
    // The root itself has an empty path and is left out of the others: Play under Menu under the
    // root gives "Menu/Play".
    if (!parent_ || !parent_->parent_) return parent_ ? name_ : std::string();
    return parent_->Path() + "/" + name_;
}

void Object::MoveToFront() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
    if (it == siblings.end() || it + 1 == siblings.end()) return;
    auto self = std::move(*it);
    siblings.erase(it);
    siblings.push_back(std::move(self));
}

bool Object::IsUnder(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

bool Object::IsShownInTree() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->shown_) return false;
    return true;
}

void Object::NotifyShown(Object& o, bool shown) {
    if (!o.shown_ || o.IsDestroyed()) return;
    // Loops by index because a hook may add components or children, and growing the list would
    // invalidate iterators.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.created_) continue;
        if (shown && !c.shownCalled_) {
            c.shownCalled_ = true;
            c.OnShown();
        } else if (!shown && c.shownCalled_) {
            c.shownCalled_ = false;
            c.OnHidden();
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) NotifyShown(*o.children_[i], shown);
}

void Object::SetShown(bool shown) {
    if (shown_ == shown) return;
    const bool parentShown = !parent_ || parent_->IsShownInTree();
    // Under a hidden ancestor nothing changes on screen, so the flag is stored and no hook runs.
    if (!parentShown) {
        shown_ = shown;
        return;
    }
    if (shown) {
        // NotifyShown turns back at an object whose flag is off, so showing sets the flag before
        // the walk and hiding clears it after.
        shown_ = true;
        NotifyShown(*this, true);
    } else {
        NotifyShown(*this, false);
        shown_ = false;
    }
}

void Object::Attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(std::move(c));
}

void Object::MarkDestroyed() {
    token_->alive = false;
    for (auto& c : children_) c->MarkDestroyed();
}

void Object::Destroy() {
    if (IsDestroyed()) return;
    if (Engine::Exists() && Engine::Current().Focus() && Engine::Current().Focus()->GetObject().IsUnder(*this))
        Engine::Current().SetFocus(nullptr);
    // Set on the top object of the subtree alone; its descendants get dead tokens, so a later
    // Destroy on one of them returns early.
    destroyQueued_ = true;
    MarkDestroyed();
}

void Object::KeepAcrossScenes() {
    assert(Engine::Exists());
    Object& kept = Engine::Current().KeptRoot();
    if (parent_ == &kept || !parent_) return;
    auto self = parent_->Detach(*this);
    if (!self) return;
    self->parent_ = &kept;
    kept.children_.push_back(std::move(self));
}

// Passes ownership to the caller but leaves the child's parent pointer as it was; the caller must
// set it, as KeepAcrossScenes does.
std::unique_ptr<Object> Object::Detach(Object& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto self = std::move(*it);
    children_.erase(it);
    return self;
}

Object& Object::Fill(float inset) {
    rect = UiRect{{0, 0}, {1, 1}, {inset, inset}, {-inset, -inset}};
    return *this;
}

Object& Object::Box(float w, float h, float ax, float ay, float dx, float dy) {
    // Both anchors share one point, so the size does not follow the parent: 100 x 40 without a
    // shift gives offsets (-50, -20) and (50, 20).
    rect.anchorMin = rect.anchorMax = {ax, ay};
    rect.offsetMin = {dx - w * 0.5f, dy - h * 0.5f};
    rect.offsetMax = {dx + w * 0.5f, dy + h * 0.5f};
    return *this;
}

Vec3 Object::WorldPosition() const {
    Vec3 p = position;
    for (const Object* o = parent_; o; o = o->parent_) {
        p.x += o->position.x;
        p.y += o->position.y;
        p.z += o->position.z;
    }
    return p;
}

void Object::SetWorldPosition(Vec3 p) {
    Vec3 base = parent_ ? parent_->WorldPosition() : Vec3{};
    position = {p.x - base.x, p.y - base.y, p.z - base.z};
}

}  // namespace platform
