/*
 * Steps a world frame by frame and checks when scenes are built, swapped and released. The fixture
 * registers four scenes whose builder counts its runs and adds a Marker; markers and the Switcher
 * append to one shared call list, from which the tests read order and frame numbers. A direct load
 * made between frames switches at once, and one made during a frame switches at that frame's end.
 * An asynchronous load spends its registered seconds first, at 60 frames to the second, then
 * activates inside a later Tick.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

// At namespace scope because the behaviours hold no reference to the fixture. It outlives each
// test, so SetUp must clear it.
std::vector<std::string> calls;

class Marker : public Behaviour {
public:
    std::string id;
    void Awake() override { calls.push_back(id + ".Awake"); }
    // The frame number in the entry lets a test tell a Start on the expected frame from one that
    // came early or late.
    void Start() override { calls.push_back(id + ".Start@" + std::to_string(Time::frameCount())); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

// Switches scenes from inside its Update, as a button handler would.
class Switcher : public Behaviour {
public:
    int64_t atFrame = 2;
    int target = 2;
    void Update() override {
        // Compared for equality, so the switch is asked for once and not again on later frames.
        if (Time::frameCount() != atFrame) return;
        SceneManager& sm = gameObject()->world()->GetSystem<SceneManager>();
        sm.LoadScene(target);
        // Read after the request on purpose: the entry names the scene that is still active once
        // LoadScene has returned.
        calls.push_back("still in " + sm.GetActiveScene().Name());
    }
};

class SceneManagerTest : public WorldTest {
protected:
    const char* names[4] = {"Start", "Splash", "Barber", "Training"};
    std::map<int, int> builds;
    SceneManager* sm = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
        sm = &world->GetSystem<SceneManager>();
        for (int i = 0; i < 4; ++i) {
            // The index into names is also the build index. The last argument is the loading time
            // in seconds used by asynchronous loads: 1 for Training, which is 60 frames, and 0.5
            // for the others, which is 30.
            sm->Register(
                i, names[i],
                [this, i](World& w, Scene& scene) {
                    ++builds[i];
                    EXPECT_EQ(&w.ActiveScene(), &scene) << "a scene is filled while it is active";
                    GameObject* root = w.CreateGameObject(std::string(names[i]) + "-root");
                    auto* m = root->AddComponent<Marker>();
                    m->id = names[i];  // set before Awake, as scene data would be
                },
                i == 3 ? 1.0f : 0.5f);
        }
    }
    GameObject* Root(int index) const { return world->Find(std::string(names[index]) + "-root"); }
    bool Called(const std::string& what) const { return std::find(calls.begin(), calls.end(), what) != calls.end(); }
    // An absent entry gives calls.size(), which is greater than the index of any entry that was
    // recorded.
    size_t IndexOf(const std::string& what) const { return std::find(calls.begin(), calls.end(), what) - calls.begin(); }
};

TEST_F(SceneManagerTest, LoadSceneReplacesTheOldSceneButKeepsSurvivors) {
    // A handle turns false once its object is destroyed, so it can be tested after the load, where
    // a raw pointer would dangle.
    Handle<GameObject> stray = Make("made before any load");
    ASSERT_TRUE(sm->LoadScene(0));
    EXPECT_EQ(sm->GetActiveScene().Name(), "Start");
    EXPECT_EQ(sm->GetActiveScene().BuildIndex(), 0);
    EXPECT_FALSE(stray) << "the world's first scene is released like any other";
    EXPECT_EQ(sm->sceneCountInBuildSettings(), 4);

    GameObject* sdk = Make("sdk");
    sdk->AddComponent<Marker>()->id = "sdk";
    world->DontDestroyOnLoad(sdk);
    Handle<GameObject> startRoot = Root(0);
    Handle<GameObject> survivor = sdk;
    // Drops the entries of the first load, so the order checked below belongs to the second one
    // alone.
    calls.clear();
    ASSERT_TRUE(sm->LoadScene("Splash"));
    EXPECT_FALSE(startRoot);
    EXPECT_TRUE(survivor);
    EXPECT_EQ(survivor->scene(), &world->PersistentScene());
    // The persistent scene that holds the survivor is not part of this count; the one scene left
    // is Splash.
    EXPECT_EQ(world->Scenes().size(), 1u);
    EXPECT_EQ(sm->GetActiveScene().Name(), "Splash");
    // The old scene is gone before the new one wakes, so its singletons can take over.
    EXPECT_LT(IndexOf("Start.OnDestroy"), IndexOf("Splash.Awake"));
    EXPECT_FALSE(Called("sdk.OnDestroy"));
    // Loading wakes the new objects but steps no frame, so their Start waits for this first Tick
    // and is stamped 1.
    Tick();
    EXPECT_TRUE(Called("Splash.Start@1"));
}

TEST_F(SceneManagerTest, LoadSceneDuringAFrameSwitchesAtItsEnd) {
    sm->LoadScene(1);
    Handle<Switcher> sw = Root(1)->AddComponent<Switcher>();
    // Frame 1 passes the Switcher by. In frame 2 its Update asks for Barber and notes that Splash
    // is still active; the swap follows at the end of that frame, so Barber's Start falls in frame
    // 3.
    Tick(2);
    EXPECT_TRUE(Called("still in Splash")) << "the switch waits for the end of the frame";
    EXPECT_EQ(sw.Get(), nullptr) << "the calling scene was released at the end of frame 2";
    EXPECT_EQ(sm->GetActiveScene().Name(), "Barber");
    EXPECT_EQ(builds[2], 1);
    Tick();
    EXPECT_TRUE(Called("Barber.Start@3"));
}

TEST_F(SceneManagerTest, HeldLoadWaitsAtNinetyPercentUntilAllowed) {
    sm->LoadScene(2);
    Handle<GameObject> barber = Root(2);
    Tick(5);
    AsyncOperation op = sm->LoadSceneAsync(3);  // one second of loading
    op.SetAllowSceneActivation(false);
    int completions = 0;
    op.OnCompleted([&] { ++completions; });
    EXPECT_EQ(op.progress(), 0.0f);
    Tick(30);
    // Loading time fills only the first 0.9 of the progress: 30 of 60 frames give 0.5 * 0.9 =
    // 0.45. The rest is added by activation.
    EXPECT_NEAR(op.progress(), 0.45f, 1e-4f);
    Tick(30);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    Tick(300);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f) << "held while activation is not allowed";
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(builds[3], 0) << "nothing of the new scene exists yet";
    EXPECT_TRUE(barber);
    EXPECT_EQ(sm->GetActiveScene().Name(), "Barber");

    // Giving permission does not activate by itself; the next Tick does, and it releases the old
    // scene, builds the new one and runs the handlers.
    op.SetAllowSceneActivation(true);
    Tick();
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sm->GetActiveScene().Name(), "Training");
    EXPECT_FALSE(barber) << "activation released the scene that was active";
    EXPECT_EQ(builds[3], 1);
    int late = 0;
    op.OnCompleted([&] { ++late; });
    EXPECT_EQ(late, 1) << "a handler added after completion runs at once";
    Tick(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(sm->PendingLoads().empty());
}

TEST_F(SceneManagerTest, AllowedLoadActivatesOnTheFrameItsLoadTimeIsReached) {
    sm->LoadScene(1);
    AsyncOperation op = sm->LoadSceneAsync(2);  // half a second
    int64_t doneAt = -1;
    op.OnCompleted([&] { doneAt = world->FrameCount(); });
    // Half a second is 30 frames. After 29 the progress is 0.9 * 29 / 30 = 0.87, and frame 30 both
    // reaches the load time and activates, with no extra frame between.
    Tick(29);
    EXPECT_FALSE(op.isDone());
    EXPECT_LT(op.progress(), 0.9f);
    Tick();
    EXPECT_EQ(doneAt, 30);
    EXPECT_EQ(sm->GetActiveScene().Name(), "Barber");
}

TEST_F(SceneManagerTest, SameSceneAskedTwiceIsOneLoadAndOneBuild) {
    sm->LoadScene(1);
    AsyncOperation first = sm->LoadSceneAsync(2);
    Tick(10);
    AsyncOperation second = sm->LoadSceneAsync(2);
    // Equality means both handles refer to the same running load, so the second request neither
    // restarts its time nor queues another build.
    EXPECT_TRUE(first == second);
    EXPECT_EQ(sm->PendingLoads().size(), 1u);
    Tick(60);
    EXPECT_TRUE(second.isDone());
    EXPECT_EQ(builds[2], 1);
    // Once it is in, asking again is a new load (coming back from the training centre).
    AsyncOperation again = sm->LoadSceneAsync(2);
    EXPECT_FALSE(again == first);
    Tick(30);
    EXPECT_TRUE(again.isDone());
    EXPECT_EQ(builds[2], 2);
}

// Training needs 60 frames, so it is held at 0.9 long before frame 120. The Tick that lets it in
// gives Splash no loading time: 15 further frames are 0.25 of its 0.5 seconds, hence 0.45 and not
// the 0.48 that 16 would give.
TEST_F(SceneManagerTest, LoadsRunOneAtATimeAndAHeldLoadKeepsLaterOnesWaiting) {
    sm->LoadScene(2);
    AsyncOperation training = sm->LoadSceneAsync(3);
    training.SetAllowSceneActivation(false);
    AsyncOperation splash = sm->LoadSceneAsync(1);
    Tick(120);
    EXPECT_FLOAT_EQ(training.progress(), 0.9f);
    EXPECT_EQ(splash.progress(), 0.0f) << "waits behind the held load";
    training.SetAllowSceneActivation(true);
    Tick();
    EXPECT_EQ(sm->GetActiveScene().Name(), "Training");
    Tick(15);
    EXPECT_NEAR(splash.progress(), 0.45f, 1e-4f);
    Tick(15);
    EXPECT_TRUE(splash.isDone());
    EXPECT_EQ(sm->GetActiveScene().Name(), "Splash");
    EXPECT_EQ(builds[3], 1);
    EXPECT_EQ(builds[1], 1);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithAnError) {
    sm->LoadScene(0);
    EXPECT_FALSE(sm->LoadScene(9));
    EXPECT_FALSE(sm->LoadScene("Nowhere"));
    // A refused load returns an operation tied to nothing. It can still be called: it reports not
    // done, progress 0 and index -1, and adding a handler returns 0.
    AsyncOperation none = sm->LoadSceneAsync(-1);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.isDone());
    EXPECT_EQ(none.progress(), 0.0f);
    EXPECT_EQ(none.buildIndex(), -1);
    none.SetAllowSceneActivation(true);
    EXPECT_EQ(none.OnCompleted([] {}), 0u);
    EXPECT_FALSE(sm->LoadSceneAsync("Nowhere").IsValid());
    sm->Register(-2, "Bad", nullptr);
    // Longer than any registered load, so a refused request that had been queued after all would
    // show as a changed active scene.
    Tick(60);
    EXPECT_EQ(sm->GetActiveScene().Name(), "Start");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene has build index 9"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene is named 'Nowhere'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "build index must be 0 or more"));
}

TEST_F(SceneManagerTest, OperationOutlivesItsWorld) {
    AsyncOperation op = sm->LoadSceneAsync(1);
    Tick(5);
    // The operation keeps its own state alive, so it stays readable without the world and is
    // frozen at the last progress: 5 of 30 frames, or 0.15.
    world.reset();
    EXPECT_TRUE(op.IsValid());
    EXPECT_FALSE(op.isDone());
    EXPECT_NEAR(op.progress(), 0.9f * 5.0f / 30.0f, 1e-4f);
}

}  // namespace
}  // namespace snip::test
