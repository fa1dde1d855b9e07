#pragma once
// The world runs frames: it owns the scenes, the clock, the input queue, the delayed calls and
// the engine systems (physics, tweens, ...), and calls every behaviour's lifecycle.
//
// One frame, World::Step(dt), in this order:
//   1. clock: frame count + 1, time += dt * timeScale
//   2. input: the queued events become this frame's input state
//   3. Start of every behaviour enabled since the last frame
//   4. fixed steps due by now (0.02 s each): FixedUpdate, then each system's FixedStep
//   5. systems' BeforeUpdate (UI pointer dispatch, then the focused text field takes the frame's
//      typing and keys), then Update
//   6. delayed calls that are due, earliest first
//   7. routines whose waits are over
//   8. systems' AfterUpdate (tweens, animators, particles, ...)
//   9. LateUpdate
//  10. systems' AfterLateUpdate (world-anchored UI placed, scene activation)
//  11. destruction of everything destroyed during the frame
// The desktop player and the headless runner both call Step; only the dt differs.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/service_locator.h"

namespace snip {

class World;

/// An engine service that takes part in the frame (physics, tweens, animators...). Owned by the
/// world, made on first use by World::GetSystem.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    /// After the fixed steps, before Update: UI pointer dispatch (clicks reach handlers here).
    virtual void BeforeUpdate() {}
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    /// Called before a game object is deleted (its components are still there).
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}

protected:
    World* world = nullptr;

private:
    friend class World;
};

struct WorldOptions {
    /// Seed of the one random generator.
    uint32_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float fixedDeltaTime = 0.02f;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world most recently made that still exists; static readers (Time, Input) use it.
    static World* Current();

    // ---- frames ----
    /// Runs one frame of `dt` real seconds.
    void Step(float dt);
    /// Runs `frames` frames of `dt` each.
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    /// Runs frames of `dt` until at least `seconds` more scaled time has passed.
    void AdvanceSeconds(double seconds, float dt = 1.0f / 60.0f);

    int64_t FrameCount() const { return frameCount; }
    double TimeSeconds() const { return time; }
    double UnscaledTimeSeconds() const { return unscaledTime; }
    float DeltaTime() const { return deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    float FixedDeltaTime() const { return options.fixedDeltaTime; }
    const WorldOptions& Options() const { return options; }
    /// True while Step runs.
    bool InFrame() const { return inFrame; }

    // ---- input ----
    InputQueue& InputEvents() { return inputQueue; }
    const InputFrame& CurrentInput() const { return inputFrame; }
    /// Takes this frame's keys and typed text away from every later reader of the frame (a
    /// focused text field takes them, so the game's own key handling does not also act).
    void TakeKeyInput();
    ScriptedInput Scripted() { return ScriptedInput(inputQueue); }

    // ---- scenes and objects ----
    /// Makes a new empty scene (objects are created in the active scene).
    Scene& CreateScene(const std::string& name, int buildIndex);
    Scene& ActiveScene() { return *activeScene; }
    void SetActiveScene(Scene& scene) { activeScene = &scene; }
    /// The scene of objects that survive scene changes.
    Scene& PersistentScene() { return *persistent; }
    /// Loaded scenes other than the persistent one, in load order.
    std::vector<Scene*> Scenes() const;
    /// Destroys every object of `scene` at once (their OnDisable/OnDestroy run) and removes it.
    /// The persistent scene cannot be unloaded.
    void UnloadScene(Scene& scene);
    /// Moves a root object and its hierarchy to the persistent scene.
    void DontDestroyOnLoad(GameObject* object);

    /// Makes an active game object at the origin of the active scene (or `parent`'s scene).
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    /// The same, with a transform of type T (a RectTransform for UI objects).
    template <typename T>
    GameObject* CreateGameObjectWith(const std::string& name, Transform* parent = nullptr) {
        return CreateWithTransform(name, std::make_unique<T>(), parent);
    }

    /// Destroys the object (with its children) at the end of the frame, or after `delay` seconds.
    void Destroy(GameObject* object, float delay = 0.0f);
    /// Removes one component at the end of the frame.
    void Destroy(Component* component);
    /// Destroys now; do not call it on an object whose code is running.
    void DestroyImmediate(GameObject* object);

    /// While at least one scope is open, new objects wait to be awoken until the outermost scope
    /// closes; builders use it to set fields before Awake, as a saved template would.
    void BeginBuild() { ++buildDepth; }
    void EndBuild();

    /// Every T on active objects of all scenes (with inactive ones when asked), in creation order.
    /// (The searches read the scenes' lists in place and test an object's parents only when it
    /// has a T: nothing they call can add or remove objects.)
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ScanObjects([&](const GameObject& g) {
            const size_t before = out.size();
            g.ForEachComponent<T>([&](T* t) { out.push_back(t); });
            if (out.size() != before && !includeInactive && !g.activeInHierarchy()) out.resize(before);
            return false;
        });
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ScanObjects([&](const GameObject& g) {
            T* t = g.GetComponent<T>();
            if (t && (includeInactive || g.activeInHierarchy())) found = t;
            return found != nullptr;
        });
        return found;
    }
    /// First active object named `name`, or null.
    GameObject* Find(const std::string& name) const;
    /// Calls fn on every object of every scene, persistent scene last.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    // ---- application events ----
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    /// Asks the program to end after this frame, as closing its window does; the player's loop
    /// and the headless runner read it (the game's own quit button).
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // ---- features ----
    /// The typed slots where features are found (the rating, the tool unlocks, ...) and tests
    /// install fakes; emptied when the world ends, after its scenes are gone.
    ServiceLocator& Services() { return services; }
    const ServiceLocator& Services() const { return services; }

    // ---- systems ----
    template <typename T>
    T& GetSystem() {
        auto it = systemIndex.find(typeid(T));
        if (it != systemIndex.end()) return static_cast<T&>(*systems[it->second]);
        auto s = std::make_unique<T>();
        s->world = this;
        T& ref = *s;
        systemIndex.emplace(typeid(T), systems.size());
        systems.push_back(std::move(s));
        return ref;
    }
    template <typename T>
    T* FindSystem() const {
        auto it = systemIndex.find(typeid(T));
        return it == systemIndex.end() ? nullptr : static_cast<T*>(systems[it->second].get());
    }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct Invocation {
        Handle<Behaviour> owner;
        InvokeKey key;
        std::function<void()> fn;
        double due = 0.0;
        float interval = -1.0f;
        int64_t createdFrame = 0;
        uint64_t sequence = 0;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Handle<GameObject> object;
        double due = 0.0;
    };

    GameObject* CreateWithTransform(const std::string& name, std::unique_ptr<Transform> t, Transform* parent);
    /// Brings the lifecycle of every behaviour under `root` in line with its active state.
    void Refresh(GameObject& root);
    void RefreshBehaviour(Behaviour& b, bool objectActive);
    void RegisterBehaviour(Behaviour& b);
    void AddRoutineOwner(Behaviour& b);
    void MoveToScene(GameObject& root, Scene& to);
    void Teardown(GameObject& object);
    void DeleteHierarchy(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RunInvocations();
    void RunRoutines();
    void RunDestroys();
    template <typename Fn>
    void ForEachLiveBehaviour(Fn fn);
    /// Calls fn(object) on every object in ForEachObject's order until fn returns true; fn must
    /// not add or remove objects.
    template <typename Fn>
    void ScanObjects(Fn fn) const {
        for (const auto& s : scenes)
            for (const auto& g : s->objects)
                if (fn(static_cast<const GameObject&>(*g))) return;
        for (const auto& g : persistent->objects)
            if (fn(static_cast<const GameObject&>(*g))) return;
    }
    /// Brings the behaviour's entry in runs in line with its live and started flags.
    void MarkRuns(const Behaviour& b) {
        if (b.frameSlot < behaviourRuns.size()) behaviourRuns[b.frameSlot] = b.live && b.started;
    }
    /// Drops the deleted behaviours from `behaviours` (and their entries in runs).
    void DropDeletedBehaviours();

    WorldOptions options;
    bool quitRequested = false;
    World* previousCurrent = nullptr;
    int64_t frameCount = 0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    bool inFrame = false;
    int buildDepth = 0;

    InputQueue inputQueue;
    InputFrame inputFrame;

    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* activeScene = nullptr;

    std::vector<Handle<Behaviour>> behaviours;  // registration order drives the call order
    // Per entry of `behaviours`: 1 while it is live and started, so the frame's calls skip the
    // rest without reading them.
    std::vector<uint8_t> behaviourRuns;
    // A behaviour was deleted since the lists of behaviours were last cleared of the dead.
    bool behaviourDeleted = false;
    std::vector<Handle<Behaviour>> startQueue;
    std::vector<Handle<Behaviour>> routineOwners;
    std::vector<Handle<GameObject>> pendingAwake;
    std::vector<std::unique_ptr<Invocation>> invocations;
    uint64_t invocationSequence = 0;
    std::vector<Handle<GameObject>> destroyQueue;
    std::vector<Handle<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;

    std::vector<std::unique_ptr<WorldSystem>> systems;
    std::unordered_map<std::type_index, size_t> systemIndex;
    ServiceLocator services;
    bool tearingDown = false;
};

/// The service installed under I on the world of `where`'s object, or null (no service, or no
/// world). Valid for this call only.
template <typename I>
I* FindService(const Component& where) {
    GameObject* object = where.gameObject();
    World* world = object ? object->world() : nullptr;
    return world ? world->Services().Find<I>() : nullptr;
}

}  // namespace snip
