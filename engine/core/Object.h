// Engine::Object: the base of everything with an identity in the engine, and
// Engine::Ref, the weak reference that reads a destroyed object as gone.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Object;

// Shared liveness record of one object: outlives the object so that weak
// references can tell that it is gone.
struct ObjectLife {
    std::atomic<bool> alive{true};
    Object* object = nullptr;
    std::int64_t instanceId = 0;
};

// Base of game objects and components: an instance id, a name, liveness and
// destroy listeners. Objects are owned by the engine (scenes own game objects,
// game objects own components); user code holds raw pointers for the moment
// or Ref<T> across frames.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process, never 0, never reused.
    std::int64_t InstanceId() const { return life_->instanceId; }

    virtual const std::string& Name() const;
    virtual void SetName(std::string name);

    // False once the object has been destroyed (from the end of the frame in
    // which Destroy was called, or at once for DestroyImmediate).
    bool IsAlive() const { return life_->alive.load(std::memory_order_acquire); }
    // True from the Destroy call on, while the object still exists.
    bool IsDestroyPending() const { return destroyPending_; }

    // Runs once when the object is destroyed, before its memory is released.
    // Returns an id for RemoveDestroyListener.
    std::uint64_t AddDestroyListener(std::function<void()> listener);
    void RemoveDestroyListener(std::uint64_t id);

    // The shared liveness record (for Ref).
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

    // Destroys a game object or component at the end of this frame.
    static void Destroy(Object* object);
    // Destroys a game object or component now.
    static void DestroyImmediate(Object* object);

protected:
    // Called by the engine when destruction takes effect; marks the object dead
    // and runs destroy listeners.
    void MarkDestroyed();
    friend class ObjectRegistry;
    bool destroyPending_ = false;

private:
    // What few objects use, kept out of line so that objects stay small (the
    // frame loop walks thousands of behaviours): made on first use.
    struct Extra {
        std::string name;
        std::vector<std::pair<std::uint64_t, std::function<void()>>> destroyListeners;
        std::uint64_t nextListenerId = 0;
        std::size_t emptyListenerSlots = 0;
    };
    Extra& GetExtra();

    std::shared_ptr<ObjectLife> life_;
    std::unique_ptr<Extra> extra_;
};

// True when the pointer is non-null and the object alive.
inline bool IsAlive(const Object* object) { return object && object->IsAlive(); }

// A weak, checkable reference to an engine object. Get() returns nullptr once
// the object is destroyed, so a stale reference never dangles.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            life_ = object->Life();
            ptr_ = object;
        }
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr when unset or destroyed.
    T* Get() const { return (life_ && life_->alive.load(std::memory_order_acquire)) ? ptr_ : nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // True when the reference was ever set (even if the object is gone now).
    bool IsSet() const { return life_ != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_ && a.life_ == b.life_; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

} // namespace Engine
