/*
 * Turns prefabs into live objects and checks what their components see on waking, and how the
 * resource registry hands prefabs and assets back. A builder makes its objects while waking is
 * held off, so a Fielded component can record in Awake the value, placement and child count it
 * found. The tests then compare that record with what the builder and the Instantiate call set.
 * Failures are read from a null result together with the captured log. The registry is shared by
 * the whole process, so the fixture empties it around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

// What a template's behaviour sees when it wakes.
class Fielded : public Behaviour {
public:
    int value = 0;
    // Each recorded number starts at -1, which no builder here sets, so an Awake that never ran
    // can be told from one that saw 0.
    int valueInAwake = -1;
    Vector3 positionInAwake{-1, -1, -1};
    Quaternion rotationInAwake = math::Identity();
    int childrenInAwake = -1;
    void Awake() override {
        valueInAwake = value;
        positionInAwake = transform()->position();
        rotationInAwake = transform()->rotation();
        childrenInAwake = transform()->childCount();
    }
};

Prefab MakeView(const std::string& name = "View") {
    return {name, [](World& w, Transform* parent) {
                GameObject* root = w.CreateGameObject("view", parent);
                auto* f = root->AddComponent<Fielded>();
                w.CreateGameObject("page", root->transform());
                f->value = 7;  // set after AddComponent: Awake must still see it
                return root;
            }};
}

struct Settings {
    std::string appName;
};
struct OtherAsset {};

class PrefabTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Resources::Reset();
    }
    void TearDown() override {
        Resources::Reset();
        WorldTest::TearDown();
    }
};

TEST_F(PrefabTest, FieldsAndPlacementAreSetBeforeAwake) {
    Transform* canvas = Make("canvas")->transform();
    // The parent is moved so that world and local placement differ: {1, 2, 3} taken as a local
    // position would land at {11, 2, 3}, a distance of 10 from what is expected below.
    canvas->SetPosition({10, 0, 0});
    GameObject* a = Instantiate(MakeView(), canvas);
    ASSERT_NE(a, nullptr);
    auto* fa = a->GetComponent<Fielded>();
    EXPECT_EQ(fa->valueInAwake, 7);
    EXPECT_EQ(fa->childrenInAwake, 1) << "the whole template exists before anything wakes";
    EXPECT_EQ(a->transform()->parent(), canvas);

    const Vector3 at{1, 2, 3};
    const Quaternion turn = math::Euler(0, 90, 0);
    GameObject* b = Instantiate(MakeView(), at, turn, canvas);
    auto* fb = b->GetComponent<Fielded>();
    EXPECT_EQ(fb->valueInAwake, 7);
    EXPECT_NEAR(math::Distance(fb->positionInAwake, at), 0.0f, 1e-5f) << "world position, under a moved parent";
    EXPECT_NEAR(math::Angle(fb->rotationInAwake, turn), 0.0f, 1e-3f);
    EXPECT_EQ(b->transform()->parent(), canvas);
}

TEST_F(PrefabTest, BuilderThatIgnoresTheParentIsPutUnderIt) {
    Transform* parent = Make("parent")->transform();
    // The builder drops its Transform argument and creates a root object, so the parent can only
    // come from Instantiate itself, after the builder has returned.
    Prefab loose{"Loose", [](World& w, Transform*) { return w.CreateGameObject("loose"); }};
    GameObject* g = Instantiate(*world, loose, parent);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->transform()->parent(), parent);
}

TEST_F(PrefabTest, EmptyOrFailingPrefabsGiveNullWithAnError) {
    EXPECT_EQ(Instantiate(Prefab{"Nothing", nullptr}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Nothing' has no builder"));
    EXPECT_EQ(Instantiate(Prefab{"Null", [](World&, Transform*) { return static_cast<GameObject*>(nullptr); }}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Null' made no object"));
    // The throw comes after an object was already created, so Instantiate has to catch it and
    // still end the state that holds back waking.
    Prefab throws{"Throws", [](World& w, Transform*) -> GameObject* {
                      w.CreateGameObject("half made");
                      throw std::runtime_error("broken template");
                  }};
    EXPECT_EQ(Instantiate(throws), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken template"));
    // The build scope was closed: later objects wake at once.
    auto* f = Make("after")->AddComponent<Fielded>();
    // 0 is the field's own default, read by an Awake that ran inside AddComponent. Had waking
    // still been held back, this would be -1.
    EXPECT_EQ(f->valueInAwake, 0);
}

TEST_F(PrefabTest, ResourcesLoadByPathAndTypeAndWarnOtherwise) {
    auto settings = std::make_shared<Settings>(Settings{"Snipwell"});
    Resources::Register("QorvelSDK/Settings", settings);
    Resources::RegisterPrefab("GDPRView", MakeView(""));

    // Comparing the two shared pointers compares addresses, so a copy with equal contents would
    // fail here.
    EXPECT_EQ(Resources::Load<Settings>("QorvelSDK/Settings"), settings) << "shared, not copied";
    EXPECT_EQ(Resources::Load<OtherAsset>("QorvelSDK/Settings"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'QorvelSDK/Settings' holds an asset of another type"));
    EXPECT_EQ(Resources::Load<Settings>("QorvelSDK/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nothing is registered at 'QorvelSDK/Missing'"));

    Prefab view = Resources::LoadPrefab("GDPRView");
    EXPECT_EQ(view.name, "GDPRView");
    GameObject* g = Instantiate(view);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetComponent<Fielded>()->valueInAwake, 7);

    // An unregistered path gives a prefab without a builder but with the path as its name, which
    // is how the error from Instantiate can say what was asked for.
    EXPECT_FALSE(Resources::LoadPrefab("PrivacySettingsView").IsValid());
    EXPECT_EQ(Instantiate(Resources::LoadPrefab("PrivacySettingsView")), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'PrivacySettingsView' has no builder"));

    // Registering null leaves the path unoccupied, so Contains needs no separate check for an
    // empty asset.
    Resources::Register<Settings>("Empty", nullptr);
    EXPECT_FALSE(Resources::Contains("Empty"));
    EXPECT_TRUE(Resources::Remove("GDPRView"));
    EXPECT_FALSE(Resources::Contains("GDPRView"));
    Resources::Reset();
    EXPECT_FALSE(Resources::Contains("QorvelSDK/Settings"));
}

}  // namespace
}  // namespace snip::test
