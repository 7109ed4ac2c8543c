/*
 * Advances a list of running value changes once per Step and hands each eased value to a callback.
 * The functions in the tweens namespace build such callbacks for common properties and add them to
 * the engine's system, returning the tween so that easing, delay, loops and completion can be
 * chained on. Ending a tween merely sets its finished flag; Step is what erases flagged tweens,
 * after its walk. Callbacks can therefore stop or complete tweens during a step without
 * invalidating the iterator.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <tweeny/easing.h>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace platform {

// Progress outside 0 to 1 is clamped, but the result may leave that range: OutBack rises above 1
// before settling on it.
float ApplyEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    using E = tweeny::easing;
    switch (e) {
        case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
        case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
        case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

// Nothing is applied yet; the first value arrives with a later Step. The list keeps the returned
// reference valid while other tweens are added, but it dangles once the finished tween has been
// erased. A negative duration becomes 0, which ends a single run on its first step after the
// delay.
Tween& TweenSystem::Add(Object& target, float from, float to, float duration, std::function<void(float)> apply) {
    Tween& t = tweens_.emplace_back();
    t.target_ = target.LivenessOf();
    t.targetObject_ = &target;
    t.from_ = from;
    t.to_ = to;
    t.duration_ = std::max(0.0f, duration);
    t.apply_ = std::move(apply);
    return t;
}

void TweenSystem::Finish(Tween& t) {
    if (t.finished_) return;
    // Set before the callbacks, so one that calls Complete on the same target does not finish this
    // tween again.
    t.finished_ = true;
    if (t.target_->alive) {
        t.apply_(t.to_);
        if (t.onComplete_) {
            // Moved into a local so the function being run no longer sits in the tween.
            auto done = std::move(t.onComplete_);
            done();
        }
    }
}

void TweenSystem::Step(float dt) {
    // Walk by iterator: callbacks may add tweens (appended, stepped from the next frame on).
    const size_t count = tweens_.size();
    auto it = tweens_.begin();
    for (size_t n = 0; n < count && it != tweens_.end(); ++n, ++it) {
        Tween& t = *it;
        if (t.finished_) continue;
        if (!t.target_->alive) {
            t.finished_ = true;
            continue;
        }
        float step = dt;
        // Time left over from the delay counts towards the run: with a delay of 0.01 and a dt of
        // 0.016, the tween starts 0.006 in.
        if (t.delay_ > 0) {
            const float used = std::min(t.delay_, step);
            t.delay_ -= used;
            step -= used;
            if (t.delay_ > 0) continue;
        }
        t.elapsed_ += step;
        if (t.duration_ <= 0 || t.elapsed_ >= t.duration_) {
            ++t.loopsDone_;
            // With three loops, the first two run ends restart and the third finishes. For a
            // duration of 0.5, an elapsed time of 0.6 restarts at 0.1, so the end value itself may
            // be skipped between runs.
            if (t.loops_ < 0 || t.loopsDone_ < t.loops_) {
                // Restart from the start; carry the overshoot into the next run.
                t.elapsed_ = t.duration_ > 0 ? std::fmod(t.elapsed_, t.duration_) : 0;
                t.apply_(t.from_ + (t.to_ - t.from_) * ApplyEase(t.ease_, t.duration_ > 0 ? t.elapsed_ / t.duration_ : 0));
            } else {
                Finish(t);
            }
            continue;
        }
        t.apply_(t.from_ + (t.to_ - t.from_) * ApplyEase(t.ease_, t.elapsed_ / t.duration_));
    }
    tweens_.remove_if([](const Tween& t) { return t.finished_; });
}

// Finishing ignores remaining delay and loops, so this ends a tween that would otherwise repeat
// forever.
void TweenSystem::Complete(const Object& target) {
    for (auto& t : tweens_)
        if (t.targetObject_ == &target && !t.finished_) Finish(t);
}

// The value stays at what was last applied and no completion callback runs.
void TweenSystem::Stop(const Object& target) {
    for (auto& t : tweens_)
        if (t.targetObject_ == &target) t.finished_ = true;
}

bool TweenSystem::IsTweening(const Object& target) const {
    // The liveness test matters between a target's death and the next Step, when its tweens are
    // not yet flagged; Count still includes them.
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.targetObject_ == &target && !t.finished_ && t.target_->alive; });
}

size_t TweenSystem::Count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.finished_; }));
}

namespace tweens {
// The starting alpha is read now, not when a delay ends. The tween follows the life of the group's
// object, so the callback checks the group itself as well.
Tween& Fade(CanvasGroup& group, float to, float duration) {
    Ref<CanvasGroup> g(group);
    return Engine::Current().Tweens().Add(group.GetObject(), group.alpha, to, duration, [g](float v) {
        if (g) g->alpha = v;
    });
}

Tween& Move(Object& target, Vec3 to, float duration) {
    Ref<Object> o(target);
    const Vec3 from = target.position;
    // One tween drives all three axes through a factor: from x 2 to x 4, a factor of 0.5 gives 3.
    return Engine::Current().Tweens().Add(target, 0, 1, duration, [o, from, to](float k) {
        if (o) o->position = {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k};
    });
}

Tween& MoveX(Object& target, float to, float duration) {
    Ref<Object> o(target);
    return Engine::Current().Tweens().Add(target, target.WorldPosition().x, to, duration, [o](float x) {
        if (!o) return;
        // The position is read afresh each time, so changes made elsewhere to y and z survive,
        // whereas Move overwrites all three axes.
        Vec3 p = o->WorldPosition();
        p.x = x;
        o->SetWorldPosition(p);
    });
}

Tween& Value(Object& target, float from, float to, float duration, std::function<void(float)> apply) {
    return Engine::Current().Tweens().Add(target, from, to, duration, std::move(apply));
}

void Complete(const Object& target) { Engine::Current().Tweens().Complete(target); }
void Stop(const Object& target) { Engine::Current().Tweens().Stop(target); }
bool IsTweening(const Object& target) { return Engine::Current().Tweens().IsTweening(target); }
}  // namespace tweens

}  // namespace platform
