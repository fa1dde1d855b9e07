#pragma once
// Scenes by build index. Each registered scene has a name and a builder that fills it, as a saved
// scene's data would; loading one makes a fresh scene, makes it active, releases every other
// loaded scene (objects moved to the persistent scene by World::DontDestroyOnLoad survive), and
// then runs the builder with Awake held back until the whole scene is filled.
//
// Synchronous loads (LoadScene) happen at once outside a frame, and at the end of the frame
// (the AfterLateUpdate phase) when called during one, so the calling scene is never torn down
// under running code. Background loads (LoadSceneAsync) take the scene's load time in unscaled
// seconds, counted from the frame after the request; they run one at a time in request order.
// A load that has loaded but may not activate holds at 0.9 and keeps later loads waiting. Asking
// for a scene that is already waiting to load returns that same operation, so one scene is never
// built twice for one wish. Activation happens in the AfterLateUpdate phase: the new scene's
// behaviours wake then and start at the next frame.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/scene/async_operation.h"

namespace snip {

class SceneManager final : public WorldSystem {
public:
    /// Fills `scene` (the active scene while it runs) with its objects.
    using Builder = std::function<void(World&, Scene&)>;

    /// Load time of scenes registered without one, in seconds.
    static constexpr float kDefaultLoadSeconds = 0.5f;

    /// The scene manager of World::Current(); null when there is no world.
    static SceneManager* Current();

    /// Registers scene `buildIndex` (0 or more) with its name, builder and background load time
    /// (negative: the default). A second registration of an index replaces the first.
    void Register(int buildIndex, const std::string& name, Builder builder, float loadSeconds = -1.0f);
    /// Load time for scenes registered without their own.
    void SetDefaultLoadSeconds(float seconds) { defaultLoadSeconds = seconds < 0.0f ? 0.0f : seconds; }
    /// One more than the highest registered build index.
    int sceneCountInBuildSettings() const { return static_cast<int>(entries.size()); }
    /// Name registered for `buildIndex`; empty when none.
    std::string NameOf(int buildIndex) const;
    /// Build index registered under `name`; -1 when none.
    int IndexOf(const std::string& name) const;

    /// Loads scene `buildIndex`, replacing the loaded scenes (see above for when). False, with an
    /// error, for an index that is not registered.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    /// Starts loading scene `buildIndex` in the background. The null operation, with an error, for
    /// an index that is not registered.
    AsyncOperation LoadSceneAsync(int buildIndex);
    AsyncOperation LoadSceneAsync(const std::string& name);

    /// The scene new objects go to.
    Scene& GetActiveScene() const { return world->ActiveScene(); }
    /// Background loads not yet activated, oldest first.
    std::vector<AsyncOperation> PendingLoads() const;

    /// Raised after a scene was built (its objects awake), with that scene.
    Event<Scene&> sceneLoaded;

    void AfterLateUpdate() override;

private:
    struct Entry {
        std::string name;
        Builder builder;
        float loadSeconds = -1.0f;
        bool registered = false;
    };

    bool Known(int buildIndex) const;
    float LoadSecondsOf(int buildIndex) const;
    /// Builds scene `buildIndex` and releases the others.
    void Activate(int buildIndex);

    std::vector<Entry> entries;
    std::deque<std::shared_ptr<detail::AsyncLoadState>> queue;
    std::optional<int> pendingSync;
    float defaultLoadSeconds = kDefaultLoadSeconds;
    bool activating = false;
};

}  // namespace snip
