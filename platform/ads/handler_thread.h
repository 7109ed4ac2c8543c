#pragma once
// One thread that runs calls in the order they were queued: where an ads service calls its
// completions and event handlers. Built without threads (a browser build without them), the
// calls wait in the queue and run on the caller's thread at the next WaitIdle.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::ads {

class HandlerThread {
public:
    HandlerThread();
    // Stops the thread; calls still queued are dropped.
    ~HandlerThread();
    HandlerThread(const HandlerThread&) = delete;
    HandlerThread& operator=(const HandlerThread&) = delete;

    // Any thread.
    void Run(std::function<void()> call);
    // Blocks until every call queued so far (and any they queue) has run, or the limit passed.
    // Returns false on the limit. Never call it from a queued call.
    bool WaitIdle(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
    // True on the thread that runs the calls.
    bool OnThisThread() const;
    static bool Threaded();

private:
    void Loop();
    mutable std::mutex m_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace platform::ads
