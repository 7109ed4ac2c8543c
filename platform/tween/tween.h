#pragma once
// Tweens: values that change over game time with an easing curve, bound to a target object.
//
//   platform::tweens::Fade(group, 0, 0.5f).OnComplete([] { ... });
//   platform::tweens::Move(block, {2, 1, 0}, 0.1f).SetEase(Ease::Linear);
//   platform::tweens::Complete(block);   // jump to the end now, callbacks included
//   platform::tweens::Stop(group.GetObject());  // drop them where they are
#include <functional>
#include <list>

#include "platform/core/object.h"

namespace platform {

class CanvasGroup;

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutCubic, OutBack, OutSine };
float ApplyEase(Ease e, float t);

class Tween {
public:
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    // Number of times to run; -1 runs forever, restarting from the start each time.
    Tween& SetLoops(int loops) {
        loops_ = loops;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    bool IsAlive() const { return !finished_; }

private:
    friend class TweenSystem;
    LivenessToken target_;
    const Object* targetObject_ = nullptr;
    float from_ = 0, to_ = 1, duration_ = 0, elapsed_ = 0, delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    int loopsDone_ = 0;
    bool finished_ = false;
    std::function<void(float)> apply_;
    std::function<void()> onComplete_;
};

class TweenSystem {
public:
    // Runs apply(value) every frame for duration seconds, from -> to.
    Tween& Add(Object& target, float from, float to, float duration, std::function<void(float)> apply);
    void Step(float dt);
    // Finishes every tween of the target now: end values applied, completion callbacks run.
    void Complete(const Object& target);
    // Drops every tween of the target where it stands.
    void Stop(const Object& target);
    bool IsTweening(const Object& target) const;
    size_t Count() const;
    void Clear() { tweens_.clear(); }

private:
    void Finish(Tween& t);
    std::list<Tween> tweens_;
};

namespace tweens {
// Fades a canvas group's alpha from its present value.
Tween& Fade(CanvasGroup& group, float to, float duration);
// Moves an object's local position.
Tween& Move(Object& target, Vec3 to, float duration);
// Moves an object's world x.
Tween& MoveX(Object& target, float to, float duration);
// Any float.
Tween& Value(Object& target, float from, float to, float duration, std::function<void(float)> apply);
void Complete(const Object& target);
void Stop(const Object& target);
bool IsTweening(const Object& target);
}  // namespace tweens

}  // namespace platform
