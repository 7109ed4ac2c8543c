#pragma once
// Weak handles to objects and components: a handle reads empty as soon as its target is
// destroyed (at the call, not at the end of the frame when the memory goes).
#include <cassert>
#include <memory>

namespace platform {

struct Liveness {
    bool alive = true;
};
using LivenessToken = std::shared_ptr<Liveness>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T must offer Liveness() (objects and components do).
    Ref(T* target) : ptr_(target) {
        if (target) token_ = target->LivenessOf();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    Ref(const Ref<U>& other) : token_(other.token_), ptr_(other.ptr_) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }
    // Same target, alive or not.
    bool Is(const T* other) const { return ptr_ == other; }

private:
    template <class U>
    friend class Ref;
    LivenessToken token_;
    T* ptr_ = nullptr;
};

}  // namespace platform
