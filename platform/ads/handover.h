#pragma once
// Carries calls from any thread to the engine's main thread, where each runs at the start of
// the next frame. Once closed (on the main thread, when its owner goes), later calls are
// dropped and calls already queued do nothing when their turn comes, so a handler that fires
// late never reaches an owner that has gone or an engine that has ended.
#include <functional>
#include <memory>
#include <mutex>

namespace platform {
class Engine;
}

namespace platform::ads {

class Handover {
public:
    explicit Handover(Engine& engine);
    // Any thread. Copies share one gate: closing one closes them all.
    void Post(std::function<void()> task) const;
    // Main thread.
    void Close();
    bool IsOpen() const;

private:
    struct Gate {
        mutable std::mutex m;
        Engine* engine = nullptr;
    };
    std::shared_ptr<Gate> gate_;
};

}  // namespace platform::ads
