#pragma once
// Routines: C++20 coroutines owned by a component that wait for seconds of game time or for
// the end of the frame.
//
//   platform::Routine Clock::Run() {
//       for (;;) { co_await platform::NextFrame(); ... }
//   }
//   _routine = Run();          // made, not started
//   StartRoutine(_routine);    // its first step runs at once
//   StopRoutine(_routine);     // keeps its place; StartRoutine resumes it at once
#include <vector>

#include "platform/core/ref.h"
#include "platform/routine/coroutine.h"

namespace platform {

class RoutineScheduler;

enum class RoutineStatus : uint8_t { Idle, Running, Scheduled, Stopped, Done };

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, Seconds, EndOfFrame };

    struct promise_type {
        RoutineStatus status = RoutineStatus::Idle;
        WaitKind waitKind = WaitKind::None;
        double wakeTime = 0;
        LivenessToken owner;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }
    RoutineStatus Status() const { return handle_ ? handle_.promise().status : RoutineStatus::Idle; }
    // Started and neither stopped nor finished.
    bool IsRunning() const {
        auto s = Status();
        return s == RoutineStatus::Running || s == RoutineStatus::Scheduled;
    }
    bool IsDone() const { return Status() == RoutineStatus::Done; }

    // Prefer Component::StartRoutine / StopRoutine, which tie the routine to its owner.
    void Start(LivenessToken owner);
    void Stop();

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    void Release();
    Handle handle_;
};

// co_await Wait(seconds): resumes once that much game time has passed (checked each frame).
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes at the end of the current frame, after it has been drawn.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes waiting routines; owned by the engine.
class RoutineScheduler {
public:
    void Schedule(Routine::Handle h);
    void Unschedule(Routine::Handle h);
    // Resumes routines whose wait of game time is over at `now`.
    void StepTimeWaits(double now);
    // Resumes routines waiting for the end of the frame.
    void StepEndOfFrame();
    size_t Waiting() const { return timeWaits_.size() + frameWaits_.size(); }
    void Clear();

private:
    static void Resume(Routine::Handle h);
    std::vector<Routine::Handle> timeWaits_;
    std::vector<Routine::Handle> frameWaits_;
    std::vector<Routine::Handle> scratch_;
};

}  // namespace platform
