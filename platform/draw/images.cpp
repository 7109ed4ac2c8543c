/*
 * Keeps pictures in a process-wide table under one mutex, with ids that are plain indices and are
 * never reused. A picture is not edited in place: a change builds a new ImageData and swaps the
 * pointer in its slot, so snapshots handed out earlier keep their pixels. Each real change raises
 * the picture's version and then the registry generation, which can be polled without the lock.
 */
#include "platform/draw/images.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<const ImageData>> pictures;  // index = id
    std::unordered_map<std::string, ImageId> byName;
    std::atomic<uint64_t> generation{1};

    // Filling slot 0 here makes AddImage hand out ids from 1, so 0 can double as its failure
    // result.
    Registry() {
        auto white = std::make_shared<ImageData>();
        white->id = 0;
        white->name = "white";
        white->width = white->height = 1;
        white->rgba = {255, 255, 255, 255};
        white->contentId = HashPixels(1, 1, white->rgba);
        white->version = 1;
        pictures.push_back(std::move(white));
        byName.emplace("white", 0);
    }
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

// The product is formed in size_t because 32768 * 32768 * 4 does not fit an int.
bool Valid(int w, int h, const std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || w > 32768 || h > 32768) return false;
    return rgba.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

// Replaces the slot's picture; the caller holds the lock.
void Store(Registry& r, ImageId id, std::string name, int w, int h, std::vector<uint8_t> rgba, uint64_t hash) {
    const auto& old = r.pictures[id];
    // Equal hashes still compare every byte, so a hash collision cannot swallow an update.
    if (old && old->contentId == hash && old->width == w && old->height == h && old->rgba == rgba) return;
    auto pic = std::make_shared<ImageData>();
    pic->id = id;
    pic->name = std::move(name);
    pic->width = w;
    pic->height = h;
    pic->rgba = std::move(rgba);
    pic->contentId = hash;
    pic->version = old ? old->version + 1 : 1;
    r.pictures[id] = std::move(pic);
    // Raised after the slot is swapped; the release pairs with the acquire in
    // ImageRegistryGeneration.
    r.generation.fetch_add(1, std::memory_order_release);
}

}  // namespace

uint64_t HashPixels(int w, int h, const std::vector<uint8_t>& rgba) {
    // Seeding with the size makes a 2 x 8 and a 4 x 4 picture with the same bytes start from
    // different values.
    uint64_t hash = Mix(0x6a09e667f3bcc908ull, (static_cast<uint64_t>(static_cast<uint32_t>(w)) << 32) | static_cast<uint32_t>(h));
    size_t i = 0;
    const size_t n = rgba.size();
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, rgba.data() + i, 8);
        hash = Mix(hash, v);
    }
    // Takes the bytes that do not fill a block of 8; for a 1 x 1 picture that is all four.
    uint64_t tail = 0;
    for (size_t k = 0; i < n; ++i, ++k) tail |= static_cast<uint64_t>(rgba[i]) << (8 * k);
    return Mix(hash, tail ^ n);
}

ImageId AddImage(std::string name, int w, int h, std::vector<uint8_t> rgba) {
    if (!Valid(w, h, rgba)) return 0;
    // Hashed before the lock is taken, so a large picture does not hold up other threads.
    const uint64_t hash = HashPixels(w, h, rgba);
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    auto found = r.byName.find(name);
    if (found != r.byName.end()) {
        if (found->second == 0) return 0;  // the white picture is fixed
        Store(r, found->second, std::move(name), w, h, std::move(rgba), hash);
        return found->second;
    }
    const auto id = static_cast<ImageId>(r.pictures.size());
    // The slot must exist before Store indexes it, and the map copies the name because Store's
    // argument moves it away.
    r.pictures.emplace_back();
    r.byName.emplace(name, id);
    Store(r, id, std::move(name), w, h, std::move(rgba), hash);
    return id;
}

bool ReplaceImage(ImageId id, int w, int h, std::vector<uint8_t> rgba) {
    if (id == 0 || !Valid(w, h, rgba)) return false;
    const uint64_t hash = HashPixels(w, h, rgba);
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    if (id >= r.pictures.size()) return false;
    // Copied out, since Store replaces the ImageData that owns the name.
    std::string name = r.pictures[id]->name;
    Store(r, id, std::move(name), w, h, std::move(rgba), hash);
    return true;
}

std::shared_ptr<const ImageData> GetImage(ImageId id) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    if (id >= r.pictures.size()) return nullptr;
    return r.pictures[id];
}

ImageId FindImage(std::string_view name) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    auto found = r.byName.find(std::string(name));
    return found == r.byName.end() ? 0 : found->second;
}

uint32_t ImageVersion(ImageId id) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    return id < r.pictures.size() ? r.pictures[id]->version : 0;
}

uint64_t ImageRegistryGeneration() { return Reg().generation.load(std::memory_order_acquire); }

uint32_t ImageCount() {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    return static_cast<uint32_t>(r.pictures.size());
}

}  // namespace platform
