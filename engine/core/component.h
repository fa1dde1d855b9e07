#pragma once
// Components live on a game object, which owns them. Behaviours are components with the
// lifecycle calls and an enabled flag:
//   Awake      once, when the object is first active (at creation, or at its first activation)
//   OnEnable   each time the behaviour becomes enabled on an active object
//   Start      once, at the start of the first frame after it became enabled and active
//   FixedUpdate, Update, LateUpdate   every frame while enabled and active, after Start
//   OnDisable  each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy  once, when it is destroyed, if it was ever awake
// Deactivating or destroying the object stops the behaviour's routines; delayed calls live
// until they fire, are cancelled, or the behaviour is destroyed.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace snip {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;

    /// The owning game object; never null while the component exists.
    GameObject* gameObject() const { return owner; }
    /// The owning object's transform.
    Transform* transform() const;
    /// Shorthands for the owner's values.
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
    bool pendingDestroy = false;
};

/// Identifies the operation of a delayed call, so it can be cancelled or queried by operation.
struct InvokeKey {
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    friend bool operator==(const InvokeKey&, const InvokeKey&) = default;

    template <typename T>
    static InvokeKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(bytes), "member pointer larger than expected");
        InvokeKey k;
        k.type = typeid(T);
        std::memcpy(k.bytes.data(), &method, sizeof(method));
        return k;
    }
};

/// Names one started routine, so that it can be stopped; 0 is none.
using RoutineId = uint64_t;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    /// Enabled flag of the behaviour itself (the object may still be inactive).
    bool enabled() const { return enabledFlag; }
    /// Enables or disables, calling OnEnable / OnDisable when the live state changes.
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live; }

    // ---- lifecycle, overridden by game code ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The application went to (true) or came back from (false) the background.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// The application window gained (true) or lost (false) focus.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    /// The application is quitting; called before the scenes are torn down.
    virtual void OnApplicationQuit() {}

    // ---- routines ----
    /// Starts `routine`, running it at once to its first co_await. An inactive object cannot
    /// run routines: the call logs a warning and returns 0.
    RoutineId StartRoutine(Routine routine);
    /// Stops (destroys) one routine; unknown or finished ids are ignored.
    void StopRoutine(RoutineId id);
    /// Stops every routine of this behaviour.
    void StopAllRoutines();
    /// True while the routine with `id` has not finished or been stopped.
    bool IsRoutineRunning(RoutineId id) const;
    /// Number of running routines.
    size_t RoutineCount() const;

    // ---- delayed calls ----
    /// Calls `method` on this behaviour after `delay` scaled seconds (first frame reaching it,
    /// never the current one).
    template <typename T>
    void Invoke(void (T::*method)(), float delay) {
        InvokeRepeatingImpl(InvokeKey::Of(method), Bind(method), delay, -1.0f);
    }
    /// Calls `method` after `delay`, then every `interval` seconds until cancelled.
    template <typename T>
    void InvokeRepeating(void (T::*method)(), float delay, float interval) {
        InvokeRepeatingImpl(InvokeKey::Of(method), Bind(method), delay, interval > 0.0f ? interval : 0.0f);
    }
    /// Cancels every pending call of `method` on this behaviour.
    template <typename T>
    void CancelInvoke(void (T::*method)()) {
        InvokeKey k = InvokeKey::Of(method);
        CancelInvokeImpl(&k);
    }
    /// Cancels every pending delayed call of this behaviour.
    void CancelInvoke() { CancelInvokeImpl(nullptr); }
    template <typename T>
    bool IsInvoking(void (T::*method)()) const {
        InvokeKey k = InvokeKey::Of(method);
        return IsInvokingImpl(&k);
    }
    bool IsInvoking() const { return IsInvokingImpl(nullptr); }

protected:
    Behaviour() = default;

private:
    friend class World;
    friend class GameObject;

    template <typename T>
    std::function<void()> Bind(void (T::*method)()) {
        static_assert(std::is_base_of_v<Behaviour, T>, "Invoke takes a method of a behaviour");
        T* self = dynamic_cast<T*>(this);
        return [self, method]() { (self->*method)(); };
    }
    void InvokeRepeatingImpl(InvokeKey key, std::function<void()> fn, float delay, float interval);
    void CancelInvokeImpl(const InvokeKey* key);
    bool IsInvokingImpl(const InvokeKey* key) const;
    /// Steps every routine that was suspended before this frame; called by the world.
    void StepRoutines();

    struct RoutineEntry {
        RoutineId id = 0;
        Routine routine;
        bool running = false;
        bool stopRequested = false;
    };

    bool enabledFlag = true;
    bool awoken = false;
    bool started = false;
    bool live = false;  // OnEnable was the last of OnEnable/OnDisable called
    bool destroyedCalled = false;
    /// Where the world lists this behaviour (its call order), while it is listed.
    uint32_t frameSlot = UINT32_MAX;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
};

}  // namespace snip
