/*
 * Checks that a Handle reads as null once its object is destroyed, for game objects, transforms
 * and behaviours alike. Immediate destruction clears a handle at once, while world->Destroy leaves
 * it valid until the end of the frame. Conversion between handle types and following a null handle
 * are covered too.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

class Marker : public Behaviour {};

// The three-step validity test for every handle type: null by default, valid while alive, null after.
template <typename T>
void CheckValidity(World& w, GameObject* g, T* object) {
    Handle<T> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), nullptr);
    Handle<T> h(object);
    EXPECT_TRUE(h);
    EXPECT_EQ(h.Get(), object);
    // Destroying the object also ends its transform and components, so a handle to any of them
    // turns null without a tick. The raw pointer in object must not be followed after this.
    w.DestroyImmediate(g);
    EXPECT_FALSE(h);
}

using HandleTest = WorldTest;

TEST_F(HandleTest, ValidityOfEachKind) {
    GameObject* a = Make("a");
    CheckValidity<GameObject>(*world, a, a);
    GameObject* b = Make("b");
    CheckValidity<Transform>(*world, b, b->transform());
    GameObject* c = Make("c");
    CheckValidity<Marker>(*world, c, c->AddComponent<Marker>());
    // Handles can be copied as plain bytes, so they cannot keep a reference count or own what they
    // point to.
    static_assert(std::is_trivially_copyable_v<Handle<Marker>>);
}

TEST_F(HandleTest, BaseConversionAndCast) {
    GameObject* g = Make("g");
    Marker* m = g->AddComponent<Marker>();
    Handle<Marker> hm(m);
    Handle<Behaviour> hb = hm;
    EXPECT_EQ(hb.Get(), m);
    EXPECT_EQ(hb.As<Marker>(), m);
    // As checks the real type: a transform is a Component but not a Marker, so the result is null.
    EXPECT_EQ(Handle<Component>(g->transform()).As<Marker>(), nullptr);
}

TEST_F(HandleTest, DestroyedComponentReadsNullAtEndOfFrame) {
    GameObject* g = Make("g");
    Handle<Marker> h(g->AddComponent<Marker>());
    world->Destroy(h.Get());
    // Between Destroy and the end of the frame the handle still works although lookups on the
    // object already skip the component.
    EXPECT_TRUE(h);
    EXPECT_EQ(g->GetComponent<Marker>(), nullptr) << "a component being destroyed is no longer found";
    Tick();
    EXPECT_FALSE(h);
    EXPECT_TRUE(Handle<GameObject>(g));
}

using HandleDeathTest = WorldTest;

// A debug build stops at a null handle followed, naming the type; a release build reads the null.
TEST_F(HandleDeathTest, FollowingANullHandleNamesItsType) {
    Handle<Marker> never;
    GameObject* g = Make("gone");
    Handle<GameObject> gone(g);
    world->DestroyImmediate(g);
#ifndef NDEBUG
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, which is more reliable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)never->name, "Handle<snip::test::.*Marker> followed with '->' while null");
    EXPECT_DEATH((void)(*gone).name, "Handle<snip::GameObject> followed with '\\*' while null");
#else
    EXPECT_EQ(never.operator->(), nullptr);
    EXPECT_EQ(gone.operator->(), nullptr);
#endif
    EXPECT_EQ(detail::TypeName<Transform>(), "snip::Transform");
}

}  // namespace
}  // namespace snip::test
