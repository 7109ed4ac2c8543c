/*
 * Passes tasks to the engine's queue through a gate that the queued tasks share with every copy,
 * so the gate outlives its owner.
 */
#include "platform/ads/handover.h"

#include "platform/core/engine.h"

namespace platform::ads {

Handover::Handover(Engine& engine) : gate_(std::make_shared<Gate>()) { gate_->engine = &engine; }

void Handover::Post(std::function<void()> task) const {
    std::lock_guard<std::mutex> lock(gate_->m);
    if (!gate_->engine) return;
    gate_->engine->Post([gate = gate_, task = std::move(task)] {
        {
            std::lock_guard<std::mutex> inner(gate->m);
            if (!gate->engine) return;
        }
        // Runs off the lock, so the task may itself call Post or Close.
        task();
    });
}

void Handover::Close() {
    std::lock_guard<std::mutex> lock(gate_->m);
    gate_->engine = nullptr;
}

bool Handover::IsOpen() const {
    std::lock_guard<std::mutex> lock(gate_->m);
    return gate_->engine != nullptr;
}

}  // namespace platform::ads
