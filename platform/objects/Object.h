#pragma once
// Base of everything in a world that others may refer to: game objects and components.
// References between objects are weak (Ref<T>): they read empty once the target is destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/core/Recycler.h"

class Object;

// Shared between an object and every Ref to it; the object clears it when it dies.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects come and go all through play (a coin, a one-shot sound): their memory is reused.
    static void* operator new(std::size_t size) { return Recycler::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Recycler::Give(p, size); }

    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    uint64_t instanceId() const { return instanceId_; }

private:
    std::shared_ptr<ObjectLife> life_;
    uint64_t instanceId_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->life() : nullptr), ptr_(p) {}
    Ref(T& p) : life_(p.life()), ptr_(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { life_.reset(); ptr_ = nullptr; }

private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};
