/*
 * Owns the scenes and their game objects, steps them frame by frame and takes them apart again.
 * Step fixes the order of a frame, from the clock through starts, updates and delayed calls to
 * destruction at its end. Destroy only queues a request for that last stage, while
 * DestroyImmediate and UnloadScene act at once. Callbacks may create, disable or delete objects at
 * nearly any point, so most loops hold handles, which turn null when their object is gone, and
 * test them before use. RefreshBehaviour decides when a behaviour wakes, goes live or stops.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace snip {
namespace {

// Worlds in the order of their construction. The last one is the current one, so a world made
// while another lives takes over until it is destroyed.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

// Slack for summed floating-point time, which can land just below a due moment and would then act
// one frame late.
constexpr double kTimeEpsilon = 1e-6;

template <typename T>
void DropNull(std::vector<Handle<T>>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const Handle<T>& h) { return !h; }), v.end());
}

}  // namespace

World::World(WorldOptions opts) : options(opts) {
    // Joins the list before anything else is built, so World::Current already returns this world
    // while its scenes are constructed.
    LiveWorlds().push_back(this);
    Random::InitState(options.seed);
    persistent = std::make_unique<Scene>(this, "DontDestroyOnLoad", -1);
    scenes.push_back(std::make_unique<Scene>(this, "Untitled", 0));
    activeScene = scenes.back().get();
}

World::~World() {
    // Keeps UnloadScene from replacing the last scene with an empty one, which would make the loop
    // below endless.
    tearingDown = true;
    while (!scenes.empty()) UnloadScene(*scenes.back());
    // The persistent scene goes last, as it does when an application exits.
    {
        Scene& p = *persistent;
        // Handles, because the callbacks of one root may delete another before its turn.
        std::vector<Handle<GameObject>> roots;
        for (GameObject* g : p.GetRootGameObjects()) roots.emplace_back(g);
        for (auto& h : roots)
            if (h) DestroyImmediate(h.Get());
    }
    invocations.clear();
    // Features go before the systems: a feature's last words may still reach a system.
    services.Clear();
    // The systems outlast the scenes because every object removed above is reported to them
    // through OnObjectDestroyed.
    systems.clear();
    auto& worlds = LiveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

World* World::Current() {
    auto& worlds = LiveWorlds();
    return worlds.empty() ? nullptr : worlds.back();
}

// ---------------------------------------------------------------- frames

void World::Step(float dt) {
    // A negative step counts as zero, so unscaled time never runs backwards.
    if (dt < 0.0f) dt = 0.0f;
    inFrame = true;
    // 1. clock
    ++frameCount;
    unscaledDeltaTime = dt;
    // Only game time is scaled: at a timeScale of 0.5, a step of 0.02 s moves time by 0.01 s and
    // unscaledTime by 0.02 s.
    deltaTime = dt * timeScale;
    time += deltaTime;
    unscaledTime += dt;

    // 2. input
    inputQueue.BuildFrame(inputFrame);

    // 3. Start of behaviours enabled since the last frame
    {
        std::vector<Handle<Behaviour>> queue;
        // Swapped out so that a behaviour enabled from within a Start lands in the emptied queue
        // and starts in the next frame.
        queue.swap(startQueue);
        for (auto& h : queue) {
            Behaviour* b = h.Get();
            // A behaviour disabled before its turn is passed over without being marked as started,
            // and RefreshBehaviour queues it again when it is next enabled. The started test also
            // keeps one that was queued twice from starting twice.
            if (b && b->live && !b->started && !b->pendingDestroy) {
                b->started = true;
                MarkRuns(*b);
                b->Start();
            }
        }
    }

    // 4. fixed steps
    while (fixedTime + options.fixedDeltaTime <= time + kTimeEpsilon) {
        // Catches up in whole steps. With a fixed step of 0.02 s, a first frame of 0.05 s runs two
        // steps and leaves 0.01 s over for the next frame.
        fixedTime += options.fixedDeltaTime;
        // The count is taken up front, so behaviours added by a callback wait for a later pass.
        // The second bound in the loop covers the list getting shorter meanwhile, as when a
        // callback unloads a scene.
        const size_t n = behaviours.size();
        for (size_t i = 0; i < n && i < behaviourRuns.size(); ++i) {
            if (!behaviourRuns[i]) continue;
            Behaviour* b = behaviours[i].Get();
            if (b && b->live && b->started) b->FixedUpdate();
        }
        // Indexing against the current size survives a system being added by one of these calls,
        // which an iterator into the vector might not.
        for (size_t i = 0; i < systems.size(); ++i) systems[i]->FixedStep(options.fixedDeltaTime);
    }

    // 5. systems before the update (UI clicks), then Update
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->BeforeUpdate();
    {
        const size_t n = behaviours.size();
        for (size_t i = 0; i < n && i < behaviourRuns.size(); ++i) {
            if (!behaviourRuns[i]) continue;
            Behaviour* b = behaviours[i].Get();
            if (b && b->live && b->started) b->Update();
        }
    }

    // 6. delayed calls, 7. routines
    RunInvocations();
    RunRoutines();

    // 8. systems after the update
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->AfterUpdate();

    // 9. LateUpdate
    {
        const size_t n = behaviours.size();
        for (size_t i = 0; i < n && i < behaviourRuns.size(); ++i) {
            if (!behaviourRuns[i]) continue;
            Behaviour* b = behaviours[i].Get();
            if (b && b->live && b->started) b->LateUpdate();
        }
    }

    // 10. systems after the late update
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->AfterLateUpdate();

    // 11. destruction
    RunDestroys();
    inFrame = false;
}

// Empties the keys and typed text of the current frame, so that code running later in the same
// frame no longer sees them.
void World::TakeKeyInput() {
    inputFrame.keysDown.clear();
    inputFrame.keysUp.clear();
    inputFrame.keysHeld.clear();
    inputFrame.typed.clear();
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::AdvanceSeconds(double seconds, float dt) {
    // Counts in scaled time, so dt and timeScale must both be positive for the target to be
    // reached. The last step may overshoot: 1 s in steps of 0.3 s at normal scale takes four steps
    // and ends at 1.2 s.
    const double target = time + seconds;
    while (time + kTimeEpsilon < target) Step(dt);
}

void World::RunInvocations() {
    // Points at the heap-held entries and not at slots of the vector, so a call that schedules
    // another may make the vector grow without upsetting this list.
    std::vector<Invocation*> due;
    for (auto& inv : invocations) {
        // The frame test holds a call back until the frame after it was scheduled, even with no
        // delay.
        if (!inv->cancelled && inv->createdFrame < frameCount && time + kTimeEpsilon >= inv->due) due.push_back(inv.get());
    }
    // The sequence number settles ties, since std::sort alone gives no fixed order to calls due at
    // the same moment.
    std::sort(due.begin(), due.end(), [](const Invocation* a, const Invocation* b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (Invocation* inv : due) {
        if (inv->cancelled) continue;
        if (!inv->owner) {
            inv->cancelled = true;
            continue;
        }
        if (inv->interval >= 0.0f) {
            // The next due moment counts from the last one and not from now, so lateness does not
            // add up. With createdFrame renewed, a call fires at most once a frame, and an
            // interval of zero means every frame. A negative interval marks a call that runs once.
            inv->due += inv->interval;
            inv->createdFrame = frameCount;
        } else {
            inv->cancelled = true;
        }
        std::function<void()> fn = inv->fn;  // the call may cancel (and so clear) this entry
        fn();
    }
    invocations.erase(std::remove_if(invocations.begin(), invocations.end(),
                                     [](const std::unique_ptr<Invocation>& i) { return i->cancelled || !i->owner; }),
                      invocations.end());
}

void World::RunRoutines() {
    // A copy, because a routine may add owners while it runs. An owner added meanwhile is first
    // visited here in the next frame.
    std::vector<Handle<Behaviour>> owners = routineOwners;
    for (auto& h : owners) {
        if (Behaviour* b = h.Get()) b->StepRoutines();
    }
    routineOwners.erase(std::remove_if(routineOwners.begin(), routineOwners.end(),
                                       [](const Handle<Behaviour>& h) { return !h || h->routines.empty(); }),
                        routineOwners.end());
}

void World::RunDestroys() {
    for (auto it = delayedDestroys.begin(); it != delayedDestroys.end();) {
        if (!it->object) {
            it = delayedDestroys.erase(it);
        } else if (time + kTimeEpsilon >= it->due) {
            // Delays are measured in game time, so a timeScale below 1 stretches them.
            destroyQueue.push_back(it->object);
            it = delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; keep going until nothing is left (bounded against loops).
    for (int round = 0; round < 64 && (!destroyQueue.empty() || !componentDestroyQueue.empty()); ++round) {
        // Both queues are emptied by swapping before they are worked through, so requests made by
        // a callback are served in the next round. Whatever is left after the last round stays
        // queued for the next frame.
        std::vector<Handle<Component>> comps;
        comps.swap(componentDestroyQueue);
        for (auto& h : comps)
            if (Component* c = h.Get()) DestroyComponentNow(*c);
        std::vector<Handle<GameObject>> objs;
        objs.swap(destroyQueue);
        for (auto& h : objs)
            if (GameObject* g = h.Get()) DestroyImmediate(g);
    }
    // Most frames delete nothing; the lists then hold no dead entry to drop.
    if (behaviourDeleted) {
        behaviourDeleted = false;
        DropDeletedBehaviours();
        DropNull(startQueue);
    }
}

// ---------------------------------------------------------------- scenes and objects

Scene& World::CreateScene(const std::string& name, int buildIndex) {
    // The new scene does not become the active one. Each scene has its own allocation, so
    // references to scenes stay valid when the vector grows.
    scenes.push_back(std::make_unique<Scene>(this, name, buildIndex));
    return *scenes.back();
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes) out.push_back(s.get());
    return out;
}

void World::UnloadScene(Scene& scene) {
    if (&scene == persistent.get()) {
        Log::Error("The persistent scene cannot be unloaded");
        return;
    }
    // Tear down root by root, then drop every object at once.
    std::vector<Handle<GameObject>> roots;
    // Callbacks run while the objects are still allocated, so an OnDestroy can reach its
    // neighbours. Handles are needed because it may also delete one of the other roots.
    for (GameObject* g : scene.GetRootGameObjects()) roots.emplace_back(g);
    for (auto& h : roots)
        if (GameObject* g = h.Get()) {
            Teardown(*g);
        }
    // Systems are told while each object is still whole, so they can let go of what they hold for
    // it.
    for (auto& g : scene.objects)
        for (auto& s : systems) s->OnObjectDestroyed(*g);
    for (auto& g : scene.objects) {
        Transform* t = g->transform();
        // Links are cut in both directions first, because the list below is not freed in tree
        // order and a transform would otherwise point at a relative already gone.
        t->parentTransform = nullptr;
        t->children.clear();
    }
    Transform::Changed();
    GameObject::StructureChanged();
    // Objects that OnDestroy moved elsewhere are no longer in the list; the rest go now.
    scene.objects.clear();
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    if (it == scenes.end()) return;
    // Has to be read before the erase, which frees the scene.
    bool wasActive = activeScene == it->get();
    scenes.erase(it);
    if (wasActive) {
        // Objects made without a parent go into the active scene, so unloading the last scene puts
        // an empty one in its place. While the world is being torn down, the persistent scene
        // takes that role.
        if (scenes.empty() && !tearingDown) scenes.push_back(std::make_unique<Scene>(this, "Untitled", 0));
        activeScene = scenes.empty() ? persistent.get() : scenes.back().get();
    }
    // The lists are compacted right here, so RunDestroys need not repeat the work.
    behaviourDeleted = false;
    DropDeletedBehaviours();
    DropNull(startQueue);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of '" + object->name + "'");
        object = object->transform()->root()->gameObject();
    }
    if (object->scene() != persistent.get()) MoveToScene(*object, *persistent);
}

void World::MoveToScene(GameObject& root, Scene& to) {
    Scene* from = root.scene();
    if (from == &to) return;
    // The subtree is gathered before anything moves. Ownership then passes from one scene's list
    // to the other, so the objects keep their addresses. Parent links are left as they are, which
    // is why callers pass a root.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        subtree.push_back(&g);
        for (int i = 0; i < g.transform()->childCount(); ++i) collect(*g.transform()->GetChild(i)->gameObject());
    };
    collect(root);
    for (GameObject* g : subtree) {
        Scene* src = g->scene();
        auto it = std::find_if(src->objects.begin(), src->objects.end(),
                               [&](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
        if (it == src->objects.end()) continue;
        to.objects.push_back(std::move(*it));
        src->objects.erase(it);
        g->ownerScene = &to;
    }
}

GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
    return CreateWithTransform(name, std::make_unique<Transform>(), parent);
}

GameObject* World::CreateWithTransform(const std::string& name, std::unique_ptr<Transform> t, Transform* parent) {
    // A child joins its parent's scene even when another scene is active, so that a tree stays
    // within one scene.
    Scene* scene = parent ? parent->gameObject()->scene() : activeScene;
    auto g = std::unique_ptr<GameObject>(new GameObject(this, scene, name, std::move(t)));
    GameObject* raw = g.get();
    scene->objects.push_back(std::move(g));
    if (parent) raw->transform()->SetParent(parent, false);
    return raw;
}

void World::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        // The object is not marked yet, so it keeps running until the delay is over. If it is
        // destroyed sooner, RunDestroys finds the handle null and drops the entry.
        delayedDestroys.push_back({Handle<GameObject>(object), time + delay});
        return;
    }
    if (object->pendingDestroy) return;
    // The mark keeps a repeated request from queueing the object twice.
    object->pendingDestroy = true;
    destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component) return;
    // Code throughout this world uses an object's transform without a null test, so it may not be
    // removed on its own.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("A transform cannot be destroyed; destroy its game object instead");
        return;
    }
    if (component->pendingDestroy) return;
    component->pendingDestroy = true;
    GameObject::StructureChanged();
    componentDestroyQueue.emplace_back(component);
}

// Runs the farewell callbacks of a whole subtree without freeing it. For a parent with one child
// the order is parent OnDisable, child OnDisable, child OnDestroy, parent OnDestroy.
void World::Teardown(GameObject& object) {
    Handle<GameObject> self(&object);
    object.pendingDestroy = true;
    // OnDisable of this object's behaviours, then the children, then OnDestroy here.
    std::vector<Handle<Behaviour>> own;
    for (auto& c : object.components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) own.emplace_back(b);
    for (auto& h : own) {
        Behaviour* b = h.Get();
        if (!b) continue;
        b->StopAllRoutines();
        if (b->live) {
            // Cleared before the callback, so that work it triggers on the same behaviour does not
            // send OnDisable again.
            b->live = false;
            MarkRuns(*b);
            b->OnDisable();
        }
    }
    std::vector<Handle<GameObject>> kids;
    for (Transform* c : object.transform()->children) kids.emplace_back(c->gameObject());
    for (auto& k : kids)
        if (GameObject* g = k.Get()) Teardown(*g);
    for (auto& h : own) {
        Behaviour* b = h.Get();
        if (!b) continue;
        // Stopped a second time because an OnDisable or a child's callback may have started new
        // routines.
        b->StopAllRoutines();
        // A behaviour that never awoke gets no OnDestroy, and the flag limits the others to one
        // call even if the object is torn down again.
        if (b->awoken && !b->destroyedCalled) {
            b->destroyedCalled = true;
            b->OnDestroy();
        }
    }
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    Handle<GameObject> h(object);
    Teardown(*object);
    // One of the callbacks may already have deleted the object, and then the reference must not be
    // used.
    if (!h) return;
    DeleteHierarchy(*object);
}

// Frees a subtree whose callbacks have already run in Teardown. Children go first, and each
// removes itself from its parent's list, which is what brings the loop to its end.
void World::DeleteHierarchy(GameObject& object) {
    while (!object.transform()->children.empty()) DeleteHierarchy(*object.transform()->children.back()->gameObject());
    for (auto& s : systems) s->OnObjectDestroyed(object);
    if (Transform* p = object.transform()->parentTransform) {
        p->RemoveChild(object.transform());
        object.transform()->parentTransform = nullptr;
        Transform::Changed();
    }
    GameObject::StructureChanged();
    Scene* scene = object.scene();
    auto it = std::find_if(scene->objects.begin(), scene->objects.end(),
                           [&](const std::unique_ptr<GameObject>& p) { return p.get() == &object; });
    // Erasing the owning pointer deletes the object, so nothing after this may touch it.
    if (it != scene->objects.end()) scene->objects.erase(it);
}

// Gives a single behaviour the same farewell as Teardown does: routines stopped, OnDisable if it
// was live, OnDestroy once if it ever awoke. Other components are simply removed.
void World::DestroyComponentNow(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        b->StopAllRoutines();
        if (b->live) {
            b->live = false;
            MarkRuns(*b);
            b->OnDisable();
        }
        if (b->awoken && !b->destroyedCalled) {
            b->destroyedCalled = true;
            b->OnDestroy();
        }
    }
    GameObject* g = component.gameObject();
    if (!g) return;
    auto& list = g->components;
    auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
    GameObject::StructureChanged();
}

void World::EndBuild() {
    assert(buildDepth > 0 && "EndBuild without BeginBuild");
    // Builds nest, and only closing the outermost one wakes the objects, so an Awake finds the
    // finished tree.
    if (--buildDepth > 0) return;
    std::vector<Handle<GameObject>> pending;
    // Swapped out so that a build opened from an Awake gathers its own list.
    pending.swap(pendingAwake);
    for (auto& h : pending)
        if (GameObject* g = h.Get()) {
            // Read for each object in turn, because an earlier Awake may have switched this one
            // off.
            bool active = g->activeInHierarchy();
            std::vector<Handle<Behaviour>> own;
            for (auto& c : g->components)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) own.emplace_back(b);
            for (auto& bh : own)
                if (Behaviour* b = bh.Get()) RefreshBehaviour(*b, active);
        }
}

// Brings the behaviours of a subtree in line with its active state, parents before children. Each
// level reads the state afresh, so a change made by a parent's callback already counts for the
// children.
void World::Refresh(GameObject& root) {
    Handle<GameObject> self(&root);
    bool active = root.activeInHierarchy();
    std::vector<Handle<Behaviour>> own;
    for (auto& c : root.components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) own.emplace_back(b);
    for (auto& h : own)
        if (Behaviour* b = h.Get()) RefreshBehaviour(*b, active);
    // A callback may have deleted this object, and with it the transform read below.
    if (!self) return;
    std::vector<Handle<GameObject>> kids;
    for (Transform* c : root.transform()->children) kids.emplace_back(c->gameObject());
    for (auto& k : kids)
        if (GameObject* g = k.Get()) Refresh(*g);
}

// Compares the state a behaviour should have with the one it has and calls only what differs, so a
// repeat without a change does nothing. Awake needs just an active object; OnEnable also needs the
// behaviour's own flag. A behaviour that is disabled on an active object therefore wakes but does
// not go live.
void World::RefreshBehaviour(Behaviour& b, bool objectActive) {
    if (b.pendingDestroy || b.destroyedCalled) return;
    if (buildDepth > 0 && !b.awoken) return;  // woken when the build closes
    GameObject* g = b.gameObject();
    if (objectActive && !b.awoken) {
        b.awoken = true;
        b.Awake();
        // Awake may have changed the object's state.
        objectActive = g->activeInHierarchy();
        if (b.pendingDestroy || b.destroyedCalled) return;
    }
    bool shouldLive = objectActive && b.enabledFlag && !g->pendingDestroy;
    // Routines end when the object goes inactive; disabling only the behaviour leaves them
    // running.
    if (!objectActive) b.StopAllRoutines();
    if (shouldLive && !b.live) {
        // Set before the callback, so that a refresh from within OnEnable does not enable it
        // twice.
        b.live = true;
        MarkRuns(b);
        b.OnEnable();
        if (!b.started) startQueue.emplace_back(&b);
    } else if (!shouldLive && b.live) {
        b.live = false;
        MarkRuns(b);
        b.OnDisable();
    }
}

void World::RegisterBehaviour(Behaviour& b) {
    // frameSlot is the behaviour's index in both behaviours and behaviourRuns, which must
    // therefore grow and shrink together.
    b.frameSlot = static_cast<uint32_t>(behaviours.size());
    behaviours.emplace_back(&b);
    behaviourRuns.push_back(0);
    MarkRuns(b);
}

// Closes the gaps left by deleted behaviours and keeps the order, so the survivors still update in
// the same sequence. If the middle one of three is gone, the third moves from slot 2 to slot 1,
// and its run flag moves with it.
void World::DropDeletedBehaviours() {
    size_t kept = 0;
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i].Get();
        if (!b) continue;
        b->frameSlot = static_cast<uint32_t>(kept);
        behaviours[kept] = behaviours[i];
        behaviourRuns[kept] = behaviourRuns[i];
        ++kept;
    }
    behaviours.resize(kept);
    behaviourRuns.resize(kept);
}

void World::AddRoutineOwner(Behaviour& b) {
    Handle<Behaviour> h(&b);
    // One entry for each behaviour, so its routines are stepped once a frame however many it has.
    if (std::find(routineOwners.begin(), routineOwners.end(), h) == routineOwners.end()) routineOwners.push_back(h);
}

GameObject* World::Find(const std::string& name) const {
    const GameObject* found = nullptr;
    ScanObjects([&](const GameObject& g) {
        // Inactive objects are passed over, so the result is null when only they bear the name.
        if (g.name == name && g.activeInHierarchy()) found = &g;
        return found != nullptr;
    });
    return const_cast<GameObject*>(found);
}

// Each scene's objects are listed before the calls, so objects that fn adds to that scene are not
// visited. The list holds plain pointers and the scenes are walked directly, so fn must neither
// delete an object still to come nor add or remove scenes.
void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    for (const auto& s : scenes) {
        std::vector<GameObject*> objs = s->AllGameObjects();
        for (GameObject* g : objs) fn(*g);
    }
    std::vector<GameObject*> objs = persistent->AllGameObjects();
    for (GameObject* g : objs) fn(*g);
}

// Works on a copy of the handles, since a callback may add or delete behaviours. Whether one is
// live is tested just before its call, and those still waiting for their Start are included.
template <typename Fn>
void World::ForEachLiveBehaviour(Fn fn) {
    std::vector<Handle<Behaviour>> snapshot = behaviours;
    for (auto& h : snapshot)
        if (Behaviour* b = h.Get())
            if (b->live) fn(*b);
}

void World::SendApplicationPause(bool paused) {
    ForEachLiveBehaviour([&](Behaviour& b) { b.OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    ForEachLiveBehaviour([&](Behaviour& b) { b.OnApplicationFocus(focused); });
}

// Only passes on the notice; the objects stay until the world is destroyed.
void World::SendApplicationQuit() {
    ForEachLiveBehaviour([&](Behaviour& b) { b.OnApplicationQuit(); });
}

}  // namespace snip
