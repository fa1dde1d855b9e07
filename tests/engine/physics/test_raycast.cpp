/*
 * Checks ray queries against box, sphere, capsule and mesh colliders. The tests place shapes with
 * the physics fixture, cast rays through Physics or through one collider, and compare the hit with
 * distances worked out by hand, with a true sphere, or with a plain loop over all colliders. The
 * trigger and back-face settings are process-wide, so a test that changes one puts it back before
 * it goes on to casts that rely on the default. Shapes also stay in the world until they are
 * destroyed, so tests that build several scenes clear each one before the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/mesh_filter.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/render/mesh_shapes.h"

namespace snip::test {
namespace {

using RaycastTest = PhysicsTest;

constexpr float kS = 0.70710678f;  // sin 45 degrees

// Each case builds one shape, casts one ray from a known place and removes the shape again. The
// expected distances follow from the default sizes: a box is 1 wide, and a sphere or capsule has a
// radius of 0.5.
TEST_F(RaycastTest, EachShapeIsHitUnderItsFullTransform) {
    struct Case {
        const char* what;
        std::function<void()> build;
        Ray ray;
        float distance;
        Vector3 normal;
    };
    const std::vector<Case> cases = {
        {"box turned a quarter about y, stretched along its z",
         [this] {
             // The quarter turn lays the stretched local z axis along world x. Along the ray the
             // half size therefore stays 1, and the hit is at 10 - 1 = 9.
             At("box", {0, 0, 10}, {0, 90, 0}, {1, 1, 3})->AddComponent<BoxCollider>()->size = {2, 2, 2};
         },
         Ray({0, 0, 0}, {0, 0, 1}),
         9.0f,
         {0, 0, -1}},
        {"the same box from the side, where the stretch shows",
         [this] {
             // Seen along x, the half size is 1 * 3 = 3, so the hit is at 10 - 3 = 7.
             At("box", {0, 0, 10}, {0, 90, 0}, {1, 1, 3})->AddComponent<BoxCollider>()->size = {2, 2, 2};
         },
         Ray({10, 0, 10}, {-1, 0, 0}),
         7.0f,
         {1, 0, 0}},
        // Tilted 45 degrees about x, the local -z face looks along (0, s, -s); its centre is at
        // (0, s, 10 - s) with the collider's centre moved one unit along local -z.
        {"box with an offset centre, tilted, hit square on a face",
         [this] {
             // The ray starts 5 units from the moved centre and runs straight at it. The face lies
             // half a unit before the centre, which gives 4.5.
             At("box", {0, 0, 10}, {45, 0, 0})->AddComponent<BoxCollider>()->center = {0, 0, -1};
         },
         Ray({0, 6 * kS, 10 - 6 * kS}, {0, -kS, kS}),
         4.5f,
         {0, kS, -kS}},
        {"sphere scaled by its largest axis",
         [this] {
             // The largest scale, 4, applies to the whole sphere: the radius is 0.5 * 4 = 2 and
             // the hit is at 8, although the scale along the ray is only 2.
             At("sphere", {0, 0, 10}, {0, 0, 0}, {1, 4, 2})->AddComponent<SphereCollider>();
         },
         Ray({0, 0, 0}, {0, 0, 1}),
         8.0f,
         {0, 0, -1}},
        {"sphere with an offset centre on a scaled object",
         [this] {
             // The object's scale also applies to the centre, which moves up by 1 * 2 = 2 to the
             // height of the ray. The radius becomes 1.
             At("sphere", {0, 0, 10}, {0, 0, 0}, {2, 2, 2})->AddComponent<SphereCollider>()->center = {0, 1,
                                                                                                       0};
         },
         Ray({0, 2, 0}, {0, 0, 1}),
         9.0f,
         {0, 0, -1}},
        {"capsule along z, hit on its end",
         [this] {
             auto* c = At("capsule", {0, 0, 10})->AddComponent<CapsuleCollider>();
             c->direction = 2;
             // The height includes the round ends, so the tip is 4 / 2 = 2 from the centre.
             c->height = 4;
         },
         Ray({0, 0, 0}, {0, 0, 1}),
         8.0f,
         {0, 0, -1}},
        {"capsule along z, hit on its side",
         [this] {
             // The straight part reaches 2 - 0.5 = 1.5 either side of the centre, from z 8.5 to
             // 11.5. The ray at z 11 therefore meets the side and not a rounded end.
             auto* c = At("capsule", {0, 0, 10})->AddComponent<CapsuleCollider>();
             c->direction = 2;
             c->height = 4;
         },
         Ray({5, 0, 11}, {-1, 0, 0}),
         4.5f,
         {1, 0, 0}},
        {"upright capsule widened by its object's x scale",
         [this] {
             At("capsule", {0, 0, 10}, {0, 0, 0}, {2, 1, 1})->AddComponent<CapsuleCollider>();
         },
         Ray({0, 0, 0}, {0, 0, 1}),
         9.0f,
         {0, 0, -1}},
        {"mesh quad rolled and scaled",
         [this] {
             // A roll about z leaves the quad in its plane at z = 10, so the distance stays 10
             // while the outline turns.
             At("quad", {0, 0, 10}, {0, 0, 30}, {2, 2, 1})
                 ->AddComponent<MeshCollider>()
                 ->SetSharedMesh(MakeQuad());
         },
         Ray({0.3f, -0.4f, 0}, {0, 0, 1}),
         10.0f,
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.build();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.ray, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectVec(hit.point, c.ray.GetPoint(c.distance));
        ExpectVec(hit.normal, c.normal);
        ASSERT_NE(hit.transform(), nullptr);
        EXPECT_EQ(hit.collider->gameObject(), hit.transform()->gameObject());
        EXPECT_FALSE(Physics::Raycast(c.ray, c.distance - 0.01f)) << "just short of the shape";
        // The shape has to be gone before the next case builds its own at the same place, so this
        // does not wait for the end of the frame.
        world->DestroyImmediate(hit.transform()->gameObject());
    }
}

// The object is moved, turned and scaled unevenly, so a triangle index, weight or texture
// coordinate worked out in the wrong space would show.
TEST_F(RaycastTest, MeshHitReportsTheTriangleAndWhereInIt) {
    GameObject* g = At("quad", {1, 2, 10}, {10, -20, 30}, {2, 3, 1});
    auto quad = MakeQuad();
    auto* collider = g->AddComponent<MeshCollider>();
    collider->SetSharedMesh(quad);
    const Transform* t = g->transform();
    struct Case {
        Vector3 local;  // aimed-at point on the quad
        int triangle;
    };
    // The quad is split along the line where local y equals x: points above it lie in triangle 0,
    // points below it in triangle 1.
    for (const Case& c : {Case{{-0.3f, 0.2f, 0}, 0}, Case{{0.3f, -0.2f, 0}, 1}, Case{{0.1f, 0.45f, 0}, 0}}) {
        SCOPED_TRACE(testing::Message() << "local " << c.local.x << "," << c.local.y);
        const Vector3 target = t->TransformPoint(c.local);
        // The start is five units in front and half a unit to the side, so the ray meets the quad
        // at a slant and not along its normal.
        const Vector3 from = target - t->forward() * 5.0f + t->right() * 0.5f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(from, target - from), hit));
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        ExpectVec(hit.point, target);
        const std::vector<int>& tri = quad->triangles();
        Vector3 rebuilt(0, 0, 0);
        Vector2 uv(0, 0);
        // Weight k belongs to the k-th index of the triangle, whose three indices start at 3 *
        // triangle. Summing the corners with these weights must give back the point aimed at.
        for (int k = 0; k < 3; ++k) {
            rebuilt +=
                hit.barycentricCoordinate[k] * t->TransformPoint(quad->vertices()[tri[3 * c.triangle + k]]);
            uv += hit.barycentricCoordinate[k] * quad->uv()[tri[3 * c.triangle + k]];
        }
        ExpectVec(rebuilt, target);
        // The quad's local range of -0.5 to 0.5 maps to texture coordinates 0 to 1, so local x =
        // -0.3 reads as 0.2.
        EXPECT_NEAR(hit.textureCoord.x, c.local.x + 0.5f, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.local.y + 0.5f, 1e-4f);
        EXPECT_EQ(hit.collider.Get(), collider);
    }
}

// Four shapes stand on one line. With half a unit taken off each centre, the ray meets them at
// 1.5, 4.5, 9.5 and 14.5, and the lengths in the cases are chosen around these distances.
TEST_F(RaycastTest, MasksLengthsAndTriggersChooseTheNearestHit) {
    LayerMask::SetLayerName(8, "Hair");
    GameObject* nearBox = At("near", {0, 0, 5});
    nearBox->layer = 8;
    nearBox->AddComponent<BoxCollider>();
    At("trigger", {0, 0, 10})->AddComponent<SphereCollider>()->isTrigger = true;
    At("far", {0, 0, 15})->AddComponent<BoxCollider>();
    GameObject* unraycastable = At("unraycastable", {0, 0, 2});
    unraycastable->layer = 2;
    unraycastable->AddComponent<BoxCollider>();
    const int hair = LayerMask::GetMask({"Hair"});
    EXPECT_EQ(hair, 1 << 8);
    // The default layers already leave out layer 2, so this mask skips both the hair and the
    // nearest box.
    const int notHair = Physics::DefaultRaycastLayers & ~hair;

    struct Case {
        const char* what;
        int mask;
        float length;
        QueryTriggerInteraction triggers;
        bool globalTriggers;
        const char* expected;  // nullptr: no hit
    };
    const float inf = Physics::kInfinity;
    const auto global = QueryTriggerInteraction::UseGlobal;
    const Case cases[] = {
        {"default layers skip Ignore Raycast", Physics::DefaultRaycastLayers, inf, global, true, "near"},
        {"every layer", Physics::AllLayers, inf, global, true, "unraycastable"},
        {"all but the hair hits the trigger", notHair, inf, global, true, "trigger"},
        {"triggers left out by the call", notHair, inf, QueryTriggerInteraction::Ignore, true, "far"},
        {"triggers left out by the setting", notHair, inf, global, false, "far"},
        {"triggers asked for despite the setting", notHair, inf, QueryTriggerInteraction::Collide, false,
         "trigger"},
        {"too short for anything but the hair", notHair, 9.0f, global, true, nullptr},
        {"exactly as long as the distance", hair, 4.5f, global, true, "near"},
        {"a hair's breadth short", hair, 4.49f, global, true, nullptr},
        {"no layers", 0, inf, global, true, nullptr},
        {"a negative length", Physics::AllLayers, -1.0f, global, true, nullptr},
    };
    const Ray ray({0, 0, 0}, {0, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only cases that pass UseGlobal depend on this setting; Ignore and Collide decide for
        // themselves.
        Physics::queriesHitTriggers = c.globalTriggers;
        RaycastHit hit;
        // No hit can have a negative distance, so this value shows whether a miss wrote to the
        // hit.
        hit.distance = -7.0f;
        const bool got = Physics::Raycast(ray, hit, c.length, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(got);
            EXPECT_FLOAT_EQ(hit.distance, -7.0f) << "a miss leaves the hit untouched";
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
    }
    // The last case may leave the setting on, but a new case at the end could not be relied on to
    // do so, and the query below counts the trigger among its four hits.
    Physics::queriesHitTriggers = true;

    const std::vector<RaycastHit> all = Physics::RaycastAll(ray, inf, Physics::AllLayers);
    ASSERT_EQ(all.size(), 4u);
    const char* order[] = {"unraycastable", "near", "trigger", "far"};
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].collider->gameObject()->name, order[i]);
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 0})).empty()) << "a zero direction hits nothing";
    // An unknown name adds no bits to the mask and leaves the known ones in place.
    EXPECT_EQ(LayerMask::GetMask({"Hair", "Nope"}), hair);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no layer named 'Nope'"));
}

TEST_F(RaycastTest, OnlyEnabledCollidersOnActiveObjectsAreHit) {
    GameObject* g = At("box", {0, 0, 5});
    auto* box = g->AddComponent<BoxCollider>();
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(Physics::Raycast(ray));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    RaycastHit hit;
    EXPECT_FALSE(box->Raycast(ray, hit, 100.0f)) << "a disabled collider is not hit even alone";
    box->SetEnabled(true);
    // This also fills the hit that is examined after the destruction below. Without a real
    // collider in it, those checks would pass for nothing.
    EXPECT_TRUE(box->Raycast(ray, hit, 100.0f));
    g->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    g->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray));
    world->Destroy(g);
    Tick();
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_FALSE(hit.collider) << "a kept hit reads as no collider once it is destroyed";
    EXPECT_EQ(hit.transform(), nullptr);
}

// The origin lies inside the box, the sphere and the capsule at once. None of them may report the
// surface where the ray leaves, so the first hit is the wall.
TEST_F(RaycastTest, RaysStartingInsideAShapeLeaveIt) {
    At("box", {0, 0, 0})->AddComponent<BoxCollider>();
    At("sphere", {0, 0, 0.2f})->AddComponent<SphereCollider>();
    auto* cap = At("capsule", {0, 0, 0})->AddComponent<CapsuleCollider>();
    // With a radius of 0.5 this height leaves no straight part, so the capsule is a ball around
    // the origin.
    cap->height = 1;
    At("wall", {0, 0, 6})->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "wall");
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 8}, {0, 0, 1}))) << "pointing away from everything is a miss";
}

TEST_F(RaycastTest, MeshCollidersAreOneSidedAndBakedAtAssignment) {
    GameObject* g = At("quad", {0, 0, 10});
    auto quad = MakeQuad();
    // The filter has to be there first, because the collider takes over its mesh at the moment it
    // is added.
    g->AddComponent<MeshFilter>()->SetSharedMesh(quad);
    auto* collider = g->AddComponent<MeshCollider>();
    EXPECT_EQ(collider->sharedMesh(), quad) << "takes the filter's mesh when added without one";

    const Ray fromBehind({0.1f, 0.3f, 20}, {0, 0, -1});
    EXPECT_FALSE(Physics::Raycast(fromBehind));
    Physics::queriesHitBackfaces = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(fromBehind, hit));
    // The reported normal faces the incoming ray, opposite to the one a hit from the front gives.
    ExpectVec(hit.normal, {0, 0, 1});
    Physics::queriesHitBackfaces = false;

    // Moving the mesh does not move the collider until the mesh is assigned again.
    const Ray front({0.1f, 0.3f, 0}, {0, 0, 1});
    // The object stands at z = 10 without scale, so the edited quad belongs at 12. The next cast
    // must still find the old shape at 10.
    for (Vector3& v : quad->EditVertices()) v.z = 2.0f;
    ASSERT_TRUE(Physics::Raycast(front, hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    collider->SetSharedMesh(quad);
    ASSERT_TRUE(Physics::Raycast(front, hit));
    EXPECT_NEAR(hit.distance, 12.0f, 1e-4f);

    // Cutting a hole: drop the hit triangle, then give the object a new collider of the new mesh.
    const std::ptrdiff_t cut = 3 * static_cast<std::ptrdiff_t>(hit.triangleIndex);
    std::vector<int> tris = quad->triangles();
    tris.erase(tris.begin() + cut, tris.begin() + cut + 3);
    ASSERT_TRUE(quad->SetTriangles(tris));
    world->Destroy(collider);
    // Destroy takes effect at the end of the frame. Without this frame the old collider, which
    // still holds the whole quad, would stop the ray.
    Tick();
    g->AddComponent<MeshCollider>();
    EXPECT_FALSE(Physics::Raycast(front)) << "the ray goes through the hole";
    EXPECT_TRUE(Physics::Raycast(Ray({0.3f, -0.3f, 0}, {0, 0, 1}))) << "the other triangle is still there";
}

TEST_F(RaycastTest, DenseMeshHitsMatchTheSphereItApproximates) {
    // 64 x 128 quads = 16,384 triangles, radius 1, scaled to 2 and turned.
    GameObject* g = At("head", {1, 2, 3}, {20, 40, 60}, {2, 2, 2});
    g->AddComponent<MeshCollider>()->SetSharedMesh(MakeSphere(1.0f, 64, 128));
    const Vector3 c(1, 2, 3);
    const float r = 2.0f;
    int hits = 0, misses = 0;
    for (int i = 0; i < 300; ++i) {
        // Each start lies 6 units from the centre, well outside the radius of 2.
        const Vector3 from =
            c + math::Normalized(Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                                         Random::Range(-1.0f, 1.0f))) *
                    6.0f;
        // The aim points fill a cube that reaches past the sphere, so some rays miss it.
        const Vector3 aim =
            c + Vector3(Random::Range(-2.5f, 2.5f), Random::Range(-2.5f, 2.5f), Random::Range(-2.5f, 2.5f));
        const Ray ray(from, aim - from);
        if (ray.direction == Vector3(0, 0, 0)) continue;
        // This is the distance along the ray to the point nearest the centre, and the next line
        // measures how far from the centre that point is. Both rely on the ray's direction having
        // length 1.
        const float along = glm::dot(c - ray.origin, ray.direction);
        const float miss = glm::length(ray.GetPoint(along) - c);
        RaycastHit hit;
        const bool got = Physics::Raycast(ray, hit);
        SCOPED_TRACE(testing::Message() << "ray " << i << " passes " << miss << " from the centre");
        // Flat triangles lie slightly inside the true sphere, so a ray that passes within 0.1 of
        // the rim could go either way and is not judged.
        if (miss < r - 0.1f) {
            ASSERT_TRUE(got);
            // The ray enters half a chord before its nearest point. With miss = 1.2 the half chord
            // is sqrt(4 - 1.44) = 1.6, so along = 6 gives a hit at 4.4.
            EXPECT_NEAR(hit.distance, along - std::sqrt(r * r - miss * miss), 0.02f);
            EXPECT_NEAR(glm::length(hit.point - c), r, 0.01f);
            // The normal may lean about 8 degrees from the true radius, since the cosine of that
            // angle is 0.99.
            EXPECT_GT(glm::dot(hit.normal, hit.point - c), 0.99f * glm::length(hit.point - c));
            ++hits;
        } else if (miss > r + 0.1f) {
            EXPECT_FALSE(got);
            ++misses;
        }
    }
    // These counts make sure that both branches were really taken and the loop did not pass by
    // skipping its rays.
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 20);
}

// The nearest hit of a crowd of shapes, found by asking every collider in enabling order: the
// nearest wins and a tie goes to the collider enabled first. The world's query tries the nearest
// boxes first and skips those behind a hit, so it is checked against this on scenes full of exact
// ties, including twins whose later-enabled copy has a box that starts nearer.
TEST_F(RaycastTest, TheNearestOfManyShapesWinsAndTiesGoToTheFirstEnabled) {
    PhysicsWorld& physics = world->GetSystem<PhysicsWorld>();
    int ties = 0, hits = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        // A fixed seed gives the same scene and rays on each run, so a failure reported with its
        // seed and ray number can be repeated.
        Random::InitState(seed);
        std::vector<GameObject*> made;
        // The running count keeps the names apart, and the list lets the whole scene be removed at
        // the end of the seed.
        auto place = [&](const char* name) {
            GameObject* g =
                At(name + std::to_string(made.size()),
                   {Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f), Random::Range(3.0f, 9.0f)},
                   {Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0.0f},
                   Vector3(Random::Range(0.5f, 1.5f)));
            made.push_back(g);
            return g;
        };
        for (int i = 0; i < 12; ++i) {
            place("box")->AddComponent<BoxCollider>();
            place("ball")->AddComponent<SphereCollider>();
            place("pill")->AddComponent<CapsuleCollider>();
            GameObject* a = place("quad");
            a->AddComponent<MeshCollider>()->SetSharedMesh(MakeQuad(2.0f, 2.0f));
            // The same quad enabled later, once more as it is and once with a far-off triangle
            // that stretches its box towards the rays' start.
            for (int twin = 0; twin < 2; ++twin) {
                GameObject* b = At(a->name + "twin" + std::to_string(twin), a->transform()->position(),
                                   a->transform()->eulerAngles(), a->transform()->localScale());
                made.push_back(b);
                auto mesh = MakeQuad(2.0f, 2.0f);
                if (twin == 1) {
                    std::vector<Vector3> v = mesh->vertices();
                    // The quad has four vertices, so the added ones become 4, 5 and 6. They have
                    // to be stored before the triangle that refers to them.
                    v.insert(v.end(), {{5, 5, -6}, {5.1f, 5, -6}, {5, 5.1f, -6}});
                    std::vector<int> t = mesh->triangles();
                    t.insert(t.end(), {4, 5, 6});
                    mesh->SetVertices(v);
                    mesh->SetTriangles(t);
                }
                b->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
            }
        }
        // Seeds 2 and 4 let rays hit the back of the quads, seeds 1 and 3 do not.
        Physics::queriesHitBackfaces = seed % 2 == 0;
        for (int r = 0; r < 400; ++r) {
            const Vector3 from(Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f),
                               Random::Range(-4.0f, 0.0f));
            const Vector3 aim(Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f),
                              Random::Range(3.0f, 9.0f));
            const Ray ray(from, aim - from);
            // Every fifth ray gets a limited length, so that shapes beyond its end are left out by
            // both searches.
            const float length = r % 5 == 0 ? Random::Range(2.0f, 9.0f) : Physics::kInfinity;
            bool want = false;
            RaycastHit best;
            for (Collider* c : physics.Colliders()) {
                RaycastHit h;
                if (!c->RaycastShape(ray, length, h)) continue;
                // A tie is counted against the best hit so far, even if a nearer shape replaces
                // both later. This has to come before the next line, which skips ties.
                if (want && h.distance == best.distance) ++ties;
                // Equal distances are skipped too, which leaves the win with the collider that was
                // enabled first.
                if (want && h.distance >= best.distance) continue;
                best = h;
                best.collider = Handle<Collider>(c);
                want = true;
            }
            RaycastHit got;
            SCOPED_TRACE(testing::Message() << "seed " << seed << " ray " << r);
            // Both searches must agree on whether there is a hit before the details are worth
            // comparing.
            ASSERT_EQ(Physics::Raycast(ray, got, length), want);
            if (!want) continue;
            ++hits;
            EXPECT_EQ(got.collider.Get(), best.collider.Get());
            // Distance and point are compared exactly, without a tolerance. A small difference in
            // the arithmetic could turn a tie into a win for the wrong twin.
            EXPECT_EQ(got.distance, best.distance);
            EXPECT_EQ(got.point, best.point);
            EXPECT_EQ(got.triangleIndex, best.triangleIndex);
        }
        // The scene is removed at once, or its shapes would still be among the colliders of the
        // next seed.
        for (GameObject* g : made) world->DestroyImmediate(g);
    }
    Physics::queriesHitBackfaces = false;
    // Of the 4 * 400 = 1600 rays, more than half have to hit something for the comparison to mean
    // much.
    EXPECT_GT(hits, 800);
    EXPECT_GT(ties, 100);  // the tie rule is really exercised
}

}  // namespace
}  // namespace snip::test
