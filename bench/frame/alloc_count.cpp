/*
 * Replaces the global operator new and delete to count allocations and, on request, record where
 * they come from. Every form of new passes through Allocate or AllocateAligned, which call Note
 * before taking memory from the C library. Note adds to two atomic totals and, while tracing,
 * stores a call stack in a fixed table. StartAllocTrace empties that table; StopAllocTrace ends
 * recording, groups equal stacks and prints them by frequency. Callers measure a stretch of code
 * by subtracting two Allocations results.
 */
#include "bench/frame/alloc_count.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace kiv::bench {
namespace {

std::atomic<uint64_t> g_calls{0};
std::atomic<uint64_t> g_bytes{0};

constexpr int kDepth = 14;
using Stack = std::array<void*, kDepth>;

// Fixed storage, so recording never allocates.
constexpr size_t kMaxRecords = 1 << 14;
Stack g_records[kMaxRecords];
size_t g_recordSizes[kMaxRecords];
size_t g_recorded = 0;
bool g_tracing = false;
// Set while a stack is being captured: backtrace may itself allocate, which would otherwise
// re-enter the recording.
thread_local bool t_inside = false;

void Note(size_t size) {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    // Once the table is full, allocations are still counted but no longer recorded.
    if (!g_tracing || t_inside || g_recorded >= kMaxRecords) return;
    t_inside = true;
    Stack& s = g_records[g_recorded];
    // Unused slots must be null: equal stacks then compare equal as map keys, and printing stops
    // at the first null.
    s.fill(nullptr);
    backtrace(s.data(), kDepth);
    g_recordSizes[g_recorded] = size;
    ++g_recorded;
    t_inside = false;
}

void* Allocate(size_t size) {
    Note(size);
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // real pointer; hence one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t align) {
    Note(size);
    const size_t a = std::max(static_cast<size_t>(align), sizeof(void*));
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at alignment 64
    // become (100 + 63) / 64 * 64 = 128.
    const size_t rounded = (std::max<size_t>(size, 1) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}

// "function at file:line" for an address of this process, through addr2line.
std::string Describe(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "?";
    // addr2line expects an offset within a position-independent file, so the load base is
    // subtracted. A return address points just past its call, and the extra 1 moves it back
    // inside, onto the calling line.
    const auto offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    char command[1200];
    std::snprintf(command, sizeof command, "addr2line -f -C -e '%s' 0x%llx 2>/dev/null", info.dli_fname,
                  static_cast<unsigned long long>(offset));
    std::string text;
    if (FILE* p = popen(command, "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, p)) {
            std::string l(line);
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            if (!text.empty()) text += "  ";
            text += l;
        }
        pclose(p);
    }
    if (text.empty() || text.rfind("??", 0) == 0) text = info.dli_sname ? info.dli_sname : info.dli_fname;
    return text;
}

}  // namespace

AllocCount Allocations() { return {g_calls.load(), g_bytes.load()}; }

void StartAllocTrace() {
    g_recorded = 0;
    g_tracing = true;
}

void StopAllocTrace(std::ostream& out, int maxStacks) {
    // Recording ends first, because the map, vector and strings below allocate through the same
    // operator new and would add themselves to the table.
    g_tracing = false;
    std::map<Stack, std::pair<int, size_t>> stacks;
    for (size_t i = 0; i < g_recorded; ++i) {
        auto& e = stacks[g_records[i]];
        ++e.first;
        e.second += g_recordSizes[i];
    }
    std::vector<std::pair<Stack, std::pair<int, size_t>>> sorted(stacks.begin(), stacks.end());
    // Most frequent stacks come first, by number of allocations rather than bytes.
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second.first > b.second.first; });
    out << g_recorded << " allocations in " << stacks.size() << " distinct call stacks\n";
    int shown = 0;
    for (auto& [stack, counts] : sorted) {
        if (shown++ >= maxStacks) break;
        out << "-- " << counts.first << " allocations, " << counts.second << " bytes\n";
        // Skip the counting frames themselves (Note, Allocate, operator new).
        for (int i = 3; i < kDepth && stack[static_cast<size_t>(i)]; ++i)
            out << "     " << Describe(stack[static_cast<size_t>(i)]) << "\n";
    }
}

}  // namespace kiv::bench

// The replaced global allocation functions.
void* operator new(size_t size) { return kiv::bench::Allocate(size); }
void* operator new[](size_t size) { return kiv::bench::Allocate(size); }
// The nothrow forms must report failure as null, so the bad_alloc from Allocate is caught here.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return kiv::bench::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return kiv::bench::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(size_t size, std::align_val_t a) { return kiv::bench::AllocateAligned(size, a); }
void* operator new[](size_t size, std::align_val_t a) { return kiv::bench::AllocateAligned(size, a); }
// Every form of delete can use free, since the memory came from malloc or aligned_alloc and free
// accepts both. Releases are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
