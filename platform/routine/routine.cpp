/*
 * Runs coroutines step by step, each step going from a start or a finished wait up to the next
 * co_await. Start runs the first step at once; when a step awaits, the awaiter records the kind of
 * wait in the promise, marks it scheduled and queues the handle, and the scheduler later resumes
 * it from one of its two step calls. The status in the promise ties these together and decides
 * whether a wait is queued. A Routine owns its coroutine frame while the scheduler holds bare
 * handles, so a frame must leave the lists before it is destroyed.
 */
#include "platform/routine/routine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/core/engine.h"

namespace platform {

void Routine::promise_type::unhandled_exception() { std::terminate(); }

// The source gives up its handle, so a frame has one owner and is destroyed once.
Routine::Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() { Release(); }

void Routine::Release() {
    if (!handle_) return;
    assert(handle_.promise().status != RoutineStatus::Running && "a routine cannot be destroyed inside its own step");
    // A routine may outlive the engine; then there is no list left to take it from.
    if (handle_.promise().status == RoutineStatus::Scheduled && Engine::Exists())
        Engine::Current().Routines().Unschedule(handle_);
    handle_.destroy();
    handle_ = nullptr;
}

// A stopped routine continues from the co_await where it was suspended without sitting out the
// rest: stopped one second into Wait(5), it goes on at once when started again. A finished one is
// refused because resuming it would be undefined behaviour.
void Routine::Start(LivenessToken owner) {
    if (!handle_) return;
    auto& p = handle_.promise();
    if (p.status == RoutineStatus::Done || p.status == RoutineStatus::Running || p.status == RoutineStatus::Scheduled)
        return;
    p.owner = std::move(owner);
    p.status = RoutineStatus::Running;
    p.waitKind = WaitKind::None;
    handle_.resume();
    if (handle_.done()) p.status = RoutineStatus::Done;
}

void Routine::Stop() {
    if (!handle_) return;
    auto& p = handle_.promise();
    if (p.status == RoutineStatus::Scheduled) {
        Engine::Current().Routines().Unschedule(handle_);
        p.status = RoutineStatus::Stopped;
    } else if (p.status == RoutineStatus::Running) {
        // Stopping itself inside its step: it will not be scheduled when it next waits.
        p.status = RoutineStatus::Stopped;
    }
}

void Wait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    // Set before Schedule, which picks the list by it.
    p.waitKind = Routine::WaitKind::Seconds;
    p.wakeTime = Engine::Current().Time() + static_cast<double>(seconds);
    // The status is Stopped here when the routine stopped itself during this step; it then stays
    // suspended in no list until it is started again.
    if (p.status == RoutineStatus::Running) {
        p.status = RoutineStatus::Scheduled;
        Engine::Current().Routines().Schedule(h);
    }
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.waitKind = Routine::WaitKind::EndOfFrame;
    if (p.status == RoutineStatus::Running) {
        p.status = RoutineStatus::Scheduled;
        Engine::Current().Routines().Schedule(h);
    }
}

void RoutineScheduler::Schedule(Routine::Handle h) {
    if (h.promise().waitKind == Routine::WaitKind::Seconds)
        timeWaits_.push_back(h);
    else
        frameWaits_.push_back(h);
}

void RoutineScheduler::Unschedule(Routine::Handle h) {
    auto drop = [&](std::vector<Routine::Handle>& v) { v.erase(std::remove(v.begin(), v.end(), h), v.end()); };
    drop(timeWaits_);
    drop(frameWaits_);
    // A routine may be unscheduled while a step is walking its copy of the list.
    std::replace(scratch_.begin(), scratch_.end(), h, Routine::Handle{});
}

void RoutineScheduler::Resume(Routine::Handle h) {
    auto& p = h.promise();
    // With its owner gone the body must not run again; the frame stays suspended until its Routine
    // destroys it.
    if (p.owner && !p.owner->alive) {
        p.status = RoutineStatus::Stopped;
        return;
    }
    p.status = RoutineStatus::Running;
    p.waitKind = Routine::WaitKind::None;
    h.resume();
    if (h.done()) p.status = RoutineStatus::Done;
}

void RoutineScheduler::StepTimeWaits(double now) {
    // Absorbs rounding in the summed time: a wake time of 0.3 is due at 0.2999995.
    constexpr double kSlack = 1e-6;
    scratch_.clear();
    // Due handles leave the list before the first one runs, because a resumed routine may queue a
    // new wait. That wait, even Wait(0), is looked at in the next call.
    for (size_t i = 0; i < timeWaits_.size();) {
        if (now + kSlack >= timeWaits_[i].promise().wakeTime) {
            scratch_.push_back(timeWaits_[i]);
            timeWaits_.erase(timeWaits_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < scratch_.size(); ++i)
        if (scratch_[i]) Resume(scratch_[i]);
    scratch_.clear();
}

void RoutineScheduler::StepEndOfFrame() {
    scratch_.clear();
    // The swap leaves frameWaits_ empty for waits queued during this walk, so a loop around
    // NextFrame runs once per call instead of endlessly.
    scratch_.swap(frameWaits_);
    for (size_t i = 0; i < scratch_.size(); ++i)
        if (scratch_[i]) Resume(scratch_[i]);
    scratch_.clear();
}

void RoutineScheduler::Clear() {
    timeWaits_.clear();
    frameWaits_.clear();
    scratch_.clear();
}

}  // namespace platform
