#pragma once
// Internal to the text module: the lock over the faces, their atlases and the layout
// cache, and a counter that grows whenever the faces are dropped.
#include <cstdint>
#include <mutex>

namespace platform {
std::mutex& FontLock();
uint64_t& FontGeneration();
}  // namespace platform
