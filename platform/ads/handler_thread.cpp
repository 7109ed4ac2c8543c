/*
 * Runs queued calls one at a time on a thread of its own, with one mutex guarding the queue and
 * both flags. Run adds a call and wakes Loop; WaitIdle sleeps until the queue is empty and no call
 * is running. Without threads, WaitIdle itself drains the queue.
 */
#include "platform/ads/handler_thread.h"

namespace platform::ads {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
bool HandlerThread::Threaded() { return false; }
#else
bool HandlerThread::Threaded() { return true; }
#endif

HandlerThread::HandlerThread() {
    if (Threaded()) thread_ = std::thread([this] { Loop(); });
}

HandlerThread::~HandlerThread() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // A call already running finishes before join returns, so Loop never outlives the members it
    // uses.
    if (thread_.joinable()) thread_.join();
}

void HandlerThread::Run(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (stop_) return;
        queue_.push_back(std::move(call));
    }
    wake_.notify_one();
}

bool HandlerThread::WaitIdle(std::chrono::milliseconds limit) {
    if (!Threaded()) {
        for (;;) {
            std::function<void()> call;
            {
                std::lock_guard<std::mutex> lock(m_);
                if (queue_.empty()) return true;
                call = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs off the lock, so the call may queue more through Run; this loop then takes
            // those too.
            call();
        }
    }
    std::unique_lock<std::mutex> lock(m_);
    return idle_.wait_for(lock, limit, [this] { return stop_ || (queue_.empty() && !busy_); });
}

bool HandlerThread::OnThisThread() const { return Threaded() && std::this_thread::get_id() == thread_.get_id(); }

void HandlerThread::Loop() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        std::function<void()> call = std::move(queue_.front());
        queue_.pop_front();
        // The queue is already empty while its last call runs; this flag keeps WaitIdle from
        // returning too early.
        busy_ = true;
        lock.unlock();
        call();
        call = nullptr;  // what the call held goes here, off the lock
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace platform::ads
