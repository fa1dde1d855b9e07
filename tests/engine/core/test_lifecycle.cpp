/*
 * Checks the order in which the world calls behaviours, and how building, activation, destruction,
 * searching and scene unloading affect it. Recorder components append a line to one shared list at
 * each callback, and the tests compare that list after a number of ticks. A behaviour wakes when
 * it is added to an active object, or at EndBuild inside a build scope, and starts in a later
 * frame. Destroy takes effect at the end of the next tick, DestroyImmediate at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

// Shared by all recorders so that the order between different objects is kept; the fixture empties
// it before each test.
std::vector<std::string> calls;

class Recorder : public Behaviour {
public:
    // Read at the moment of each call, so callbacks that run before a test assigns an id are
    // logged under "r".
    std::string id = "r";
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

// Makes a second recorder during its first Update.
class Spawner : public Behaviour {
public:
    void Update() override {
        // Limits the spawner to one child; otherwise each frame would add another recorder and
        // more calls.
        if (spawned) return;
        spawned = true;
        auto* r = world()->CreateGameObject("child")->AddComponent<Recorder>();
        r->id = "new";
        calls.push_back("spawned");
    }
    World* world() { return gameObject()->world(); }
    bool spawned = false;
};

class LifecycleTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
    }
};

TEST_F(LifecycleTest, OrderAcrossFramesAndDestroy) {
    auto* r = Make("a")->AddComponent<Recorder>();
    // Outside a build scope both callbacks run inside AddComponent, before it returns.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Tick();
    Tick();
    // Destroy only marks the object. The third tick still gives it Update and LateUpdate, and
    // OnDisable and OnDestroy follow at the end of that frame.
    world->Destroy(r->gameObject());
    EXPECT_TRUE(r->gameObject()->IsPendingDestroy());
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                               "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate", "r.OnDisable",
                                               "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartOnTheNext) {
    Make("spawner")->AddComponent<Spawner>();
    Tick();  // the spawner starts and spawns during Update; the new one wakes at once (before its id is set)
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "spawned"}));
    calls.clear();
    // The child missed the rest of the frame it was made in, LateUpdate included. Its id is set by
    // now, so its calls carry "new".
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"new.Start", "new.Update", "new.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = Make("parent");
    // The child is active itself, but its inactive parent holds back Awake and, during the tick
    // below, Start and Update as well.
    parent->SetActive(false);
    GameObject* child = Make("child", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    Tick();
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Tick();
    // Switching off and on gives OnDisable and OnEnable at once, without a tick, and does not
    // repeat Awake.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                               "r.OnDisable", "r.OnEnable"}));
    // Disabling the behaviour alone stops its per-frame calls.
    r->SetEnabled(false);
    // Disabling has just logged an OnDisable, so the list is emptied before checking that the tick
    // adds nothing.
    calls.clear();
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    world->BeginBuild();
    auto* r = Make("built")->AddComponent<Recorder>();
    // Awake has not run yet, so it sees this id; compare the spawned child above, which woke under
    // the default one.
    r->id = "configured";
    EXPECT_TRUE(calls.empty());
    world->EndBuild();
    EXPECT_EQ(calls, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndNullsHandles) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    Handle<GameObject> hp(parent), hc(child);
    Handle<Recorder> hr(r);
    Tick();
    // Only the parent is named, but its child and the child's component go with it at the end of
    // the frame.
    world->Destroy(parent);
    EXPECT_TRUE(hp && hc && hr) << "destruction waits for the end of the frame";
    Tick();
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.Get(), nullptr);
    EXPECT_EQ(calls.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, HandleToAReusedSlotStaysNull) {
    GameObject* a = Make("a");
    Handle<GameObject> old(a);
    world->DestroyImmediate(a);
    GameObject* b = Make("b");  // likely takes the freed slot
    // The new object may sit at the old address, so a handle has to tell the two apart by more
    // than that; otherwise this one would read "b".
    EXPECT_FALSE(old);
    EXPECT_EQ(Handle<GameObject>(b)->name, "b");
}

TEST_F(LifecycleTest, LookupsOnObjectChildrenAndParent) {
    GameObject* root = Make("root");
    GameObject* mid = Make("mid", root->transform());
    GameObject* leaf = Make("leaf", mid->transform());
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(mid->GetComponent<Recorder>(), nullptr);
    // The leaf is now inactive through its parent. Component searches skip it unless passed true,
    // while the path lookup at the end still finds it.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_TRUE(world->FindObjectsOfType<Recorder>().empty());
    EXPECT_EQ(world->FindObjectsOfType<Recorder>(true).size(), 1u);
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
}

// The frame calls only live behaviours; after deletions the world's list is packed, and a
// behaviour switched off or on later must still be the one that stops or starts being called.
TEST_F(LifecycleTest, FrameCallsFollowDeletionsAndLaterSwitches) {
    std::vector<Recorder*> r;
    for (const char* id : {"a", "b", "c", "d"}) {
        r.push_back(Make(id)->AddComponent<Recorder>());
        r.back()->id = id;
    }
    Tick();
    // One behaviour goes with its object and one alone, so both ways of leaving the world's list
    // are covered before the list is used again.
    world->Destroy(r[1]->gameObject());
    world->Destroy(r[2]);  // the component alone
    Tick();
    // Runs one frame and returns the ids that got an Update, in call order: "a.Update" and
    // "d.Update" give "ad".
    auto updates = [&] {
        calls.clear();
        Tick();
        std::string out;
        for (const std::string& c : calls)
            if (c.ends_with(".Update")) out += c.substr(0, c.find('.'));
        return out;
    };
    EXPECT_EQ(updates(), "ad");
    r[3]->SetEnabled(false);
    EXPECT_EQ(updates(), "a");
    r[3]->SetEnabled(true);
    r[0]->gameObject()->SetActive(false);
    EXPECT_EQ(updates(), "d");
    // Joins the list while a is switched off. When a returns, the result is "ade" and not "dea": a
    // behaviour keeps its place while inactive.
    auto* e = Make("e")->AddComponent<Recorder>();
    e->id = "e";
    r[0]->gameObject()->SetActive(true);
    EXPECT_EQ(updates(), "ade");
    // Removes the first entry and switches the last one before any tick, so a position remembered
    // from before the removal would hit the wrong behaviour.
    world->DestroyImmediate(r[0]->gameObject());
    e->SetEnabled(false);
    EXPECT_EQ(updates(), "d");
    e->SetEnabled(true);
    EXPECT_EQ(updates(), "de");
}

// Searches by type and name skip inactive objects (unless asked), keep the world's order and list
// every match of an object.
TEST_F(LifecycleTest, SearchesSkipInactiveObjectsInWorldOrder) {
    // Made first, so a search that failed to skip inactive objects would return this twin instead
    // of the shown one.
    GameObject* hidden = Make("twin");
    GameObject* shown = Make("twin");
    GameObject* both = Make("both");
    auto* h = hidden->AddComponent<Recorder>();
    auto* s1 = shown->AddComponent<Recorder>();
    auto* b1 = both->AddComponent<Recorder>();
    auto* b2 = both->AddComponent<Recorder>();
    hidden->SetActive(false);
    EXPECT_EQ(world->Find("twin"), shown);
    EXPECT_EQ(world->Find("nobody"), nullptr);
    EXPECT_EQ(world->FindObjectOfType<Recorder>(), s1);
    EXPECT_EQ(world->FindObjectOfType<Recorder>(true), h);
    EXPECT_EQ(world->FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{s1, b1, b2}));
    EXPECT_EQ(world->FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{h, s1, b1, b2}));
    both->SetActive(false);
    EXPECT_EQ(world->FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{s1}));
    // The persistent scene comes last.
    world->DontDestroyOnLoad(shown);
    hidden->SetActive(true);
    EXPECT_EQ(world->Find("twin"), hidden);
    // Both recorders on the third object are absent because that object is still inactive.
    EXPECT_EQ(world->FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{h, s1}));
}

TEST_F(LifecycleTest, UnloadingASceneKeepsSurvivors) {
    Scene& s = world->CreateScene("level", 2);
    // New objects go into the active scene, so this has to come before the two are made for the
    // unload to concern them.
    world->SetActiveScene(s);
    GameObject* keep = Make("keep");
    GameObject* drop = Make("drop");
    keep->AddComponent<Recorder>()->id = "keep";
    drop->AddComponent<Recorder>()->id = "drop";
    // Moves the object to the persistent scene, which takes it out of reach of the unload below.
    // The other object stays and is destroyed without a tick.
    world->DontDestroyOnLoad(keep);
    Handle<GameObject> hk(keep), hd(drop);
    world->UnloadScene(s);
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hd);
    EXPECT_EQ(keep->scene(), &world->PersistentScene());
}

TEST_F(LifecycleTest, ApplicationEventsReachLiveBehaviours) {
    struct PauseWatcher : Behaviour {
        std::vector<bool> pauses;
        void OnApplicationPause(bool p) override { pauses.push_back(p); }
    };
    auto* w = Make("w")->AddComponent<PauseWatcher>();
    // No tick has run, so the behaviour is awake but not started; it receives both calls directly
    // and in order.
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    EXPECT_EQ(w->pauses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace snip::test
