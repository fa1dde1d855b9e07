/*
 * Checks the per-world registry that keeps one service for each interface type, filled either with
 * shared objects or with scene components. The small interfaces give the slots their types,
 * FixedScore is a plain service with a number to recognise it by, and ScoreBoard is a component
 * that fills two slots at once. The tests set a slot through the fixture's world, then read it
 * again after a replacement, a destruction, a removal or the end of the world.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/service_locator.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

class IScore {
public:
    virtual ~IScore() = default;
    virtual int Points() const = 0;
};

class IName {
public:
    virtual ~IName() = default;
    virtual const char* Name() const = 0;
};

class FixedScore final : public IScore {
public:
    explicit FixedScore(int p) : points(p) {}
    int Points() const override { return points; }
    int points;
};

/// A scene feature that answers two interfaces; its slots follow the component.
class ScoreBoard final : public Behaviour, public IName, public IScore {
public:
    const char* Name() const override { return "board"; }
    int Points() const override { return 7; }
};

class ServiceLocatorTest : public WorldTest {};

TEST_F(ServiceLocatorTest, AnEmptySlotIsNullAndASetOneReplacesTheLastAndReleasesIt) {
    ServiceLocator& services = world->Services();
    EXPECT_EQ(services.Find<IScore>(), nullptr);
    EXPECT_FALSE(services.Has<IScore>());

    auto first = std::make_shared<FixedScore>(1);
    // Set takes over the only strong reference through the move below, so this weak pointer shows
    // when the slot lets go. A strong copy kept here would stop it from ever expiring.
    std::weak_ptr<FixedScore> firstAlive = first;
    services.Set<IScore>(std::move(first));
    ASSERT_NE(services.Find<IScore>(), nullptr);
    EXPECT_EQ(services.Get<IScore>().Points(), 1);
    EXPECT_EQ(services.Find<IName>(), nullptr) << "each interface has its own slot";

    services.Set<IScore>(std::make_shared<FixedScore>(2));
    EXPECT_EQ(services.Find<IScore>()->Points(), 2);
    EXPECT_TRUE(firstAlive.expired()) << "the replaced service is let go";

    services.Set<IScore>(std::shared_ptr<FixedScore>{});
    EXPECT_EQ(services.Find<IScore>(), nullptr) << "installing nothing empties the slot";
}

TEST_F(ServiceLocatorTest, AComponentSlotReadsEmptyOnceItsObjectIsDestroyed) {
    auto* board = Make("Board")->AddComponent<ScoreBoard>();
    world->Services().Set<IScore>(board);
    world->Services().Set<IName>(board);
    // The slot hands out the IScore part of the board, so the pointer is converted before the
    // comparison.
    ASSERT_EQ(world->Services().Find<IScore>(), static_cast<IScore*>(board));
    EXPECT_STREQ(world->Services().Get<IName>().Name(), "board");

    world->Destroy(board->gameObject());
    EXPECT_NE(world->Services().Find<IScore>(), nullptr) << "destruction waits for the end of the frame";
    // Both slots were filled from one component, so one destruction has to empty both. The board
    // pointer must not be used after this frame.
    Tick();
    EXPECT_EQ(world->Services().Find<IScore>(), nullptr);
    EXPECT_EQ(world->Services().Find<IName>(), nullptr);
}

TEST_F(ServiceLocatorTest, RemovingOneselfLeavesASuccessorInPlace) {
    auto* leaving = Make("Old")->AddComponent<ScoreBoard>();
    world->Services().Set<IScore>(leaving);
    auto successor = std::make_shared<FixedScore>(3);
    world->Services().Set<IScore>(successor);

    // The slot already holds the successor, so removing the old component must change nothing.
    world->Services().Remove<IScore>(leaving);
    ASSERT_NE(world->Services().Find<IScore>(), nullptr);
    EXPECT_EQ(world->Services().Find<IScore>()->Points(), 3);

    world->Services().Remove<IScore>(successor.get());
    EXPECT_EQ(world->Services().Find<IScore>(), nullptr);
}

TEST_F(ServiceLocatorTest, EveryWorldStartsEmptyAndLetsItsServicesGoWhenItEnds) {
    auto fake = std::make_shared<FixedScore>(4);
    std::weak_ptr<FixedScore> alive = fake;
    world->Services().Set<IScore>(std::move(fake));
    // The fixture's world pointer is null from here until a new world is made below, so nothing in
    // between may go through it.
    world.reset();
    EXPECT_TRUE(alive.expired());

    world = std::make_unique<World>();
    EXPECT_EQ(world->Services().Find<IScore>(), nullptr) << "a new world inherits nothing";
}

using ServiceLocatorDeathTest = ServiceLocatorTest;

TEST_F(ServiceLocatorDeathTest, GetWithoutAServiceStopsAndSaysHowToInstallOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The wildcard before IScore lets the pattern match however the unnamed namespace is spelled
    // in the type name.
    EXPECT_DEATH(world->Services().Get<IScore>(), "No snip::test::.*IScore is installed.*Services\\(\\)\\.Set<");
}

}  // namespace
}  // namespace snip::test
