/*
 * Keeps the registered scenes in a list indexed by build index and switches the world between
 * them. Direct loads go to Activate at once or wait in pendingSync; background loads wait in a
 * queue whose front alone gathers time. AfterLateUpdate serves the pending direct load first, then
 * the queue, with at most one switch per call. Activate does the replacement for both kinds and
 * raises sceneLoaded last.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace snip {
namespace {

// Summed frame times can land a hair under the load time; without this slack such a load would
// finish a frame late.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

SceneManager* SceneManager::Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<SceneManager>() : nullptr;
}

void SceneManager::Register(int buildIndex, const std::string& name, Builder builder, float loadSeconds) {
    if (buildIndex < 0) {
        Log::Error("A scene's build index must be 0 or more; '" + name + "' is not registered");
        return;
    }
    if (!builder) Log::Warning("Scene '" + name + "' has no builder; it loads empty");
    // Indices may arrive in any order: registering 3 first makes entries 0 to 3, and Known rejects
    // the gaps because their registered flag is false.
    if (static_cast<size_t>(buildIndex) >= entries.size()) entries.resize(static_cast<size_t>(buildIndex) + 1);
    Entry& e = entries[static_cast<size_t>(buildIndex)];
    if (e.registered) Log::Warning("Scene build index " + std::to_string(buildIndex) + " registered again as '" + name + "'");
    e = {name, std::move(builder), loadSeconds, true};
}

std::string SceneManager::NameOf(int buildIndex) const { return Known(buildIndex) ? entries[static_cast<size_t>(buildIndex)].name : ""; }

int SceneManager::IndexOf(const std::string& name) const {
    // With duplicate names the lowest build index wins.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].registered && entries[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::Known(int buildIndex) const {
    return buildIndex >= 0 && static_cast<size_t>(buildIndex) < entries.size() && entries[static_cast<size_t>(buildIndex)].registered;
}

// Does not check the index, so call it only after Known. A load time of 0 is kept; only negative
// values take the default.
float SceneManager::LoadSecondsOf(int buildIndex) const {
    float s = entries[static_cast<size_t>(buildIndex)].loadSeconds;
    return s < 0.0f ? defaultLoadSeconds : s;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!Known(buildIndex)) {
        Log::Error("LoadScene: no scene has build index " + std::to_string(buildIndex) + " (" +
                   std::to_string(sceneCountInBuildSettings()) + " in the build)");
        return false;
    }
    // The activating test also defers a load asked for by a builder or by Awake outside a frame,
    // so Activate is not entered again halfway through.
    if (world->InFrame() || activating) {
        // Code of the scene being replaced may be running: switch at the end of the frame.
        pendingSync = buildIndex;
        // True means accepted, not yet switched. There is one slot, so the last of several
        // requests in a frame wins.
        return true;
    }
    Activate(buildIndex);
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene is named '" + name + "'");
        return false;
    }
    return LoadScene(index);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
    if (!Known(buildIndex)) {
        Log::Error("LoadSceneAsync: no scene has build index " + std::to_string(buildIndex) + " (" +
                   std::to_string(sceneCountInBuildSettings()) + " in the build)");
        return {};
    }
    for (const auto& s : queue)
        if (s->buildIndex == buildIndex) return AsyncOperation(s);  // already on its way
    auto s = std::make_shared<detail::AsyncLoadState>();
    s->buildIndex = buildIndex;
    s->sceneName = entries[static_cast<size_t>(buildIndex)].name;
    // Fixed at request time: a later change of the default or of the registration's load time does
    // not alter this load.
    s->loadSeconds = LoadSecondsOf(buildIndex);
    s->requestFrame = world->FrameCount();
    queue.push_back(s);
    return AsyncOperation(s);
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("LoadSceneAsync: no scene is named '" + name + "'");
        return {};
    }
    return LoadSceneAsync(index);
}

std::vector<AsyncOperation> SceneManager::PendingLoads() const {
    std::vector<AsyncOperation> out;
    for (const auto& s : queue) out.emplace_back(s);
    return out;
}

void SceneManager::AfterLateUpdate() {
    bool switched = false;
    if (pendingSync) {
        int index = *pendingSync;
        // Emptied before Activate, whose builder may ask for another scene; clearing it afterwards
        // would lose that request.
        pendingSync.reset();
        Activate(index);
        switched = true;
    }
    if (queue.empty()) return;
    std::shared_ptr<detail::AsyncLoadState> head = queue.front();
    // Loading begins in the frame after the request, however early in its frame that came.
    if (head->requestFrame >= world->FrameCount()) return;
    // Unscaled time keeps loads going while the game is paused or slowed. Time also gathers while
    // activation is held back, so a load that is allowed later can activate in the next pass.
    head->loaded += static_cast<double>(world->UnscaledDeltaTime());
    const bool loaded = head->loaded + kTimeEpsilon >= static_cast<double>(head->loadSeconds);
    // With 0.2 of 0.5 seconds loaded this gives 0.9 * 0.4 = 0.36. The test for a load time of 0 or
    // less keeps the division from seeing zero.
    head->progress = loaded || head->loadSeconds <= 0.0f
                         ? 0.9f
                         : 0.9f * static_cast<float>(std::min(1.0, head->loaded / static_cast<double>(head->loadSeconds)));
    // One scene switch per frame: a synchronous load this frame leaves the activation for the next.
    if (!loaded || !head->allowSceneActivation || switched) return;
    // Leaves the queue before Activate, so a builder asking for this same scene gets a new load
    // instead of the one just finishing. The local pointer keeps the state alive.
    queue.pop_front();
    Activate(head->buildIndex);
    // Both are set before the event, so callbacks see a finished load and an OnCompleted call made
    // from one runs at once.
    head->progress = 1.0f;
    head->done = true;
    head->completed.Raise();
    // Releases the callbacks and what they captured, even if someone keeps the handle.
    head->completed.Clear();
}

void SceneManager::Activate(int buildIndex) {
    const Entry& entry = entries[static_cast<size_t>(buildIndex)];
    // Copied as well, because registering a scene can resize the list and leave `entry` dangling.
    const std::string name = entry.name;
    Builder builder = entry.builder;  // a copy: the builder may register scenes
    activating = true;
    // The new scene exists and is active before the old ones go, so the world has an active scene
    // during their teardown.
    Scene& fresh = world->CreateScene(name, buildIndex);
    world->SetActiveScene(fresh);
    // Look again after every unload: the released scene's OnDestroy code may change the list.
    for (int guard = 0; guard < 64; ++guard) {
        Scene* old = nullptr;
        for (Scene* s : world->Scenes())
            if (s != &fresh) old = s;
        if (!old) break;
        world->UnloadScene(*old);
    }
    // Set again because teardown code may have made another scene active.
    world->SetActiveScene(fresh);
    world->BeginBuild();
    if (builder) {
        try {
            builder(*world, fresh);
        } catch (const std::exception& e) {
            // A failed builder leaves the scene partly filled but still active; the load carries
            // on, and EndBuild must run either way.
            Log::Error("Building scene '" + name + "' failed: " + e.what());
        } catch (...) {
            Log::Error("Building scene '" + name + "' failed");
        }
    }
    world->EndBuild();
    // Cleared only after EndBuild, so loads requested by waking objects are deferred, and before
    // the event, so outside a frame a sceneLoaded listener can load another scene at once.
    activating = false;
    sceneLoaded.Raise(fresh);
}

}  // namespace snip
