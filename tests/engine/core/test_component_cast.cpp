/*
 * Checks that ComponentCast, which remembers its answer by type, gives the same pointer as
 * dynamic_cast. The component classes place the two interfaces at different offsets, so an answer
 * kept for one class would be wrong for another. One test runs all pairs of type and object
 * several times, then checks that GetComponent and GetComponents on an object agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_cast.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

// Interfaces that sit at other places than the start of the object, as the game's listeners do.
class Hears {
  public:
    virtual ~Hears() = default;
    virtual std::string Heard() const = 0;
};
class Counts {
  public:
    virtual ~Counts() = default;
    // Reading 7 through a cast pointer shows that it points at the Counts part of the object; a
    // wrong offset would read other memory.
    int count = 7;
};
class Plain : public Behaviour {};
class Listener : public Behaviour, public Hears {
  public:
    std::string Heard() const override { return "listener"; }
};
// Counts comes before Hears here, so Hears lies further into the object than it does in Listener.
class Both : public Behaviour, public Counts, public Hears {
  public:
    std::string Heard() const override { return "both"; }
};
// Reaches Behaviour through Plain, so a cast to Plain must also succeed for a class derived from
// it, not just for Plain itself.
class LateListener : public Plain, public Counts, public Hears {
  public:
    double padding[3] = {1, 2, 3};
    std::string Heard() const override { return "late"; }
};

using ComponentCastTest = WorldTest;

// The remembered answer must be dynamic_cast's for every type, on the first lookup and later.
TEST_F(ComponentCastTest, AnswersAsDynamicCastOnEveryLookup) {
    std::vector<Component*> all;
    // Three objects give three instances of each class: an answer remembered from the first must
    // be applied to the address of the others, not returned as it was.
    for (int k = 0; k < 3; ++k) {
        GameObject* g = Make("g" + std::to_string(k));
        all.push_back(g->transform());
        all.push_back(g->AddComponent<Plain>());
        all.push_back(g->AddComponent<Listener>());
        all.push_back(g->AddComponent<Both>());
        all.push_back(g->AddComponent<LateListener>());
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (Component* c : all) {
            EXPECT_EQ(ComponentCast<Hears>(c), dynamic_cast<Hears*>(c));
            EXPECT_EQ(ComponentCast<Counts>(c), dynamic_cast<Counts*>(c));
            EXPECT_EQ(ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
            EXPECT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
            EXPECT_EQ(ComponentCast<Transform>(c), dynamic_cast<Transform*>(c));
            // The virtual call goes through the cast pointer, so it also tests that the pointer is
            // usable and not just equal.
            if (Hears* h = ComponentCast<Hears>(c)) {
                EXPECT_FALSE(h->Heard().empty());
            }
            if (Counts* n = ComponentCast<Counts>(c)) {
                EXPECT_EQ(n->count, 7);
            }
        }
    }
    EXPECT_EQ(ComponentCast<Hears>(nullptr), nullptr);

    // Through the object's lookups: in the order added, skipping what is not one.
    GameObject* g = Make("mixed");
    g->AddComponent<Plain>();
    auto* late = g->AddComponent<LateListener>();
    auto* listener = g->AddComponent<Listener>();
    // Filling this list converts to Hears* at compile time, which gives the right addresses
    // without using the cast under test.
    const std::vector<Hears*> expected = {late, listener};
    EXPECT_EQ(g->GetComponents<Hears>(), expected);
    EXPECT_EQ(g->GetComponent<Counts>(), static_cast<Counts*>(late));
    EXPECT_EQ(g->GetComponent<Both>(), nullptr);
}

}  // namespace
}  // namespace snip::test
