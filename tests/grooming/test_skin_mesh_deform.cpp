#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "grooming/skin_mesh_deform.h"
#include "tests/engine/render/allocation_counter.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

using snip::Vector3;

/// A small closed mesh: an octahedron of radius 0.5 around the origin.
std::shared_ptr<snip::Mesh> Octahedron() {
    auto mesh = snip::Mesh::Create("Soft");
    mesh->SetVertices(std::vector<Vector3>{
        {0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}});
    mesh->SetTriangles(
        std::vector<int>{0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5});
    mesh->RecalculateNormals();
    return mesh;
}

float MaxOffset(const SkinMeshDeform& soft) {
    float most = 0.0f;
    for (size_t k = 0; k < soft.originalVertices.size(); ++k)
        most = std::max(most, glm::length(soft.displacedVertices[k] - soft.originalVertices[k]));
    return most;
}

class SkinMeshDeformTest : public GameTest {
  protected:
    /// A soft object at `at` with local scale `scale`, drawn by a plain mesh.
    SkinMeshDeform* Soft(float scale = 1.0f, Vector3 at = {0, 0, 0}) {
        snip::GameObject* g = world->CreateGameObject("Skin");
        g->transform()->SetPosition(at);
        g->transform()->SetLocalScale({scale, scale, scale});
        g->AddComponent<snip::MeshFilter>()->SetSharedMesh(Octahedron());
        g->AddComponent<snip::MeshRenderer>();
        return g->AddComponent<SkinMeshDeform>();
    }
};

TEST_F(SkinMeshDeformTest, WithoutForceTheSkinStaysExactlyAtRest) {
    SkinMeshDeform* soft = Soft(1.0f);
    soft->springForce = 7.0f;
    soft->damping = 1.0f;
    Tick(120);
    EXPECT_EQ(soft->springForce, 150.0f);
    EXPECT_EQ(soft->damping, 5.0f);
    ASSERT_TRUE(soft->IsSet);
    EXPECT_EQ(soft->Length, 6);
    EXPECT_EQ(soft->displacedVertices, soft->originalVertices);
    for (const Vector3& v : soft->vertexVelocities) EXPECT_EQ(v, Vector3(0.0f));
    EXPECT_EQ(soft->deformingMesh->vertices(), soft->originalVertices);
    // The filter's own mesh is deformed, not the shared asset.
    EXPECT_TRUE(soft->gameObject()->GetComponent<snip::MeshFilter>()->HasOwnMesh());
}

TEST_F(SkinMeshDeformTest, AForceBeforeTheFirstFrameBuildsTheArraysAndUsesTheConstructionScale) {
    Tick();  // a frame has a time step; the new object has not started yet
    const float dt = world->DeltaTime();
    SkinMeshDeform* soft = Soft(2.0f);
    ASSERT_FALSE(soft->IsSet);
    const Vector3 press{0.0f, 0.0f, 3.0f};
    soft->AddDeformingForce(press, 0.5f);
    ASSERT_TRUE(soft->IsSet);
    EXPECT_EQ(soft->uniformScale, 0.1f);
    const Vector3 local = soft->transform()->InverseTransformPoint(press);
    for (size_t k = 0; k < soft->originalVertices.size(); ++k) {
        const Vector3 v = (soft->originalVertices[k] - local) * 0.1f;
        const Vector3 expected = glm::normalize(v) * (0.5f / (1.0f + 2.0f * glm::dot(v, v))) * dt;
        EXPECT_NEAR(glm::length(soft->vertexVelocities[k] - expected), 0.0f, 1e-7f) << "vertex " << k;
    }
    // The first frame keeps what the force built.
    const std::vector<Vector3> velocities = soft->vertexVelocities;
    Tick();
    EXPECT_EQ(soft->uniformScale, 2.0f);
    EXPECT_GT(MaxOffset(*soft), 0.0f);
    EXPECT_NE(soft->vertexVelocities, velocities);
}

TEST_F(SkinMeshDeformTest, AVertexAtThePressedPointGetsNoPush) {
    SkinMeshDeform* soft = Soft(1.0f, {1.0f, 2.0f, 3.0f});
    Tick();
    // Vertex 4 sits at local (0, 0, 0.5).
    soft->AddDeformingForce(soft->transform()->TransformPoint({0.0f, 0.0f, 0.5f}), 1.0f);
    EXPECT_EQ(soft->vertexVelocities[4], Vector3(0.0f));
    for (size_t k = 0; k < 4; ++k) EXPECT_GT(glm::length(soft->vertexVelocities[k]), 0.0f) << "vertex " << k;
}

TEST_F(SkinMeshDeformTest, TheSpringStepKeepsOneMinusDampingTimesDtOfTheVelocity) {
    SkinMeshDeform* soft = Soft(0.5f);
    Tick();
    ASSERT_FLOAT_EQ(world->DeltaTime(), 1.0f / 60.0f);
    soft->vertexVelocities[0] = {0.3f, -0.6f, 0.9f};
    soft->UpdateVertex(0);
    const Vector3 kept = Vector3(0.3f, -0.6f, 0.9f) * (1.0f - 5.0f / 60.0f);
    EXPECT_NEAR(glm::length(soft->vertexVelocities[0] - kept), 0.0f, 1e-6f);
    // The position moves by the velocity over the frame, in unscaled mesh units.
    const Vector3 moved = soft->originalVertices[0] + kept * ((1.0f / 60.0f) / 0.5f);
    EXPECT_NEAR(glm::length(soft->displacedVertices[0] - moved), 0.0f, 1e-6f);
}

TEST_F(SkinMeshDeformTest, APressedSkinDentsOnTheMeshAndSpringsBack) {
    SkinMeshDeform* soft = Soft(1.0f);
    Tick();
    for (int k = 0; k < 10; ++k) {
        soft->AddDeformingForce({0.0f, 0.0f, 0.6f}, 3.0f);
        Tick();
    }
    const float peak = MaxOffset(*soft);
    EXPECT_GT(peak, 1e-4f);
    EXPECT_EQ(soft->deformingMesh->vertices(), soft->displacedVertices);
    // Vertex 4, nearest the press, went in (away from the pressed point outside the skin).
    EXPECT_LT(soft->displacedVertices[4].z, 0.5f);
    for (const Vector3& n : soft->deformingMesh->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    AdvanceSeconds(4.0);
    EXPECT_LT(MaxOffset(*soft), peak * 0.01f);
}

TEST_F(SkinMeshDeformTest, AHeldFingerOverTheSkinPushesItEveryFrame) {
    snip::GameObject* cam = world->CreateGameObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<snip::Camera>();
    cam->transform()->SetPosition({0.0f, 0.0f, -5.0f});
    SkinMeshDeform* soft = Soft(1.0f);
    // The collider stands off the skin, so the ray's hit point is no vertex.
    soft->gameObject()->AddComponent<snip::BoxCollider>()->size = {2.0f, 2.0f, 2.0f};
    Tick();
    world->Scripted().Press({540.0f, 960.0f});
    Tick();
    // Vertex 5 faces the camera and is pushed in, away from the hit point on the box.
    EXPECT_GT(soft->vertexVelocities[5].z, 0.0f);
    world->Scripted().Release({540.0f, 960.0f});
    Tick();
    AdvanceSeconds(4.0);
    EXPECT_LT(MaxOffset(*soft), 1e-5f);
}

TEST_F(SkinMeshDeformTest, ASettledSkinSleepsUntilPushedAndSettlesBackToExactlyTheSameRest) {
    SkinMeshDeform* soft = Soft(0.5f);
    Tick();
    ASSERT_TRUE(soft->Asleep()) << "an untouched skin is settled from the first frame";
    const std::shared_ptr<snip::Mesh> mesh = soft->deformingMesh;
    const std::vector<Vector3> restNormals = mesh->normals();
    const uint64_t written = mesh->verticesVersion();
    Tick(5);
    EXPECT_EQ(mesh->verticesVersion(), written) << "a sleeping skin does not rewrite its mesh";

    // A push off the axes wakes it; it dents, and keeps working while it moves.
    soft->AddDeformingForce({0.2f, 0.1f, 0.6f}, 3.0f);
    EXPECT_FALSE(soft->Asleep());
    Tick();
    EXPECT_GT(MaxOffset(*soft), 0.0f);
    EXPECT_EQ(mesh->vertices(), soft->displacedVertices);
    EXPECT_NE(mesh->normals(), restNormals);
    int frames = 0;
    while (!soft->Asleep() && frames < 60 * 20) {
        Tick();
        ++frames;
    }
    ASSERT_TRUE(soft->Asleep()) << "the springs and damping settle a push within seconds";
    EXPECT_GT(frames, 30) << "it does not fall asleep while still visibly moving";
    EXPECT_EQ(soft->displacedVertices, soft->originalVertices);
    for (const Vector3& v : soft->vertexVelocities) EXPECT_EQ(v, Vector3(0.0f));
    EXPECT_EQ(mesh->vertices(), soft->originalVertices);
    EXPECT_EQ(mesh->normals(), restNormals);

    // Something else writing the mesh's positions gets the rest pose written back, as an awake
    // skin would do every frame.
    mesh->SetVertices(std::vector<Vector3>(mesh->vertices().size(), Vector3(0.1f)));
    Tick();
    EXPECT_EQ(mesh->vertices(), soft->originalVertices);
    EXPECT_EQ(mesh->normals(), restNormals);

    // A skin pushed every frame never sleeps.
    for (int k = 0; k < 120; ++k) {
        soft->AddDeformingForce({0.0f, 0.0f, 0.6f}, 0.1f);
        Tick();
        ASSERT_FALSE(soft->Asleep()) << "frame " << k;
    }
}

// A skin falls asleep when every vertex is within the settle offset of rest, its squared
// distance summed (x² + y²) + z² as the one-vertex step sums it, and one that is not a number
// skipped. The whole-skin step decides from the largest coordinate where that settles it and sums
// the vertices only where it does not: each case is checked against the sum of every vertex.
TEST_F(SkinMeshDeformTest, TheSkinSleepsExactlyWhenEveryVertexIsNearEnoughToRest) {
    const float nan = std::nan("");
    struct Case {
        const char* what;
        std::vector<std::pair<int, Vector3>> moved;  // vertex, offset from rest
        bool asleep;
    };
    const Case cases[] = {
        {"one coordinate under", {{3, {0.8e-6f, 0, 0}}}, true},
        {"each coordinate under, the sum over", {{7, {0.7e-6f, 0.7e-6f, 0.2e-6f}}}, false},
        {"each coordinate under, the sum under", {{10, {0.5e-6f, -0.5e-6f, 0.5e-6f}}}, true},
        {"one coordinate over", {{0, {0, -1.1e-6f, 0}}}, false},
        {"not a number beside settled ones", {{5, {nan, 0, 0}}}, true},
        {"not a number and one over", {{5, {0, nan, 0}}, {9, {0, 0, 2e-6f}}}, false},
        {"a coordinate over in a vertex that is not a number", {{4, {nan, 5e-6f, 0}}}, true},
        {"not a number and one summing over",
         {{2, {nan, nan, nan}}, {8, {0.6e-6f, 0.6e-6f, 0.6e-6f}}},
         false},
    };
    auto strip = [] {
        auto mesh = snip::Mesh::Create("Strip");
        std::vector<Vector3> v;
        std::vector<int> t;
        for (int i = 0; i < 11; ++i)
            v.push_back({0.1f * static_cast<float>(i), 0.05f * static_cast<float>(i % 2), 0});
        for (int i = 0; i + 2 < 11; ++i) t.insert(t.end(), {i, i + 1, i + 2});
        mesh->SetVertices(v);
        mesh->SetTriangles(t);
        return mesh;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        snip::GameObject* g = world->CreateGameObject(c.what);
        g->AddComponent<snip::MeshFilter>()->SetSharedMesh(strip());
        SkinMeshDeform* soft = g->AddComponent<SkinMeshDeform>();
        Tick();
        ASSERT_TRUE(soft->Asleep());
        // No spring and no damping: the step leaves the offsets as they are and the speed at 0.
        soft->springForce = 0.0f;
        soft->damping = 0.0f;
        soft->AddDeformingForce(g->transform()->position(), 0.0f);
        for (const auto& [k, offset] : c.moved) soft->displacedVertices[static_cast<size_t>(k)] += offset;
        float largest = 0.0f;
        for (size_t k = 0; k < soft->displacedVertices.size(); ++k) {
            const Vector3 o = soft->displacedVertices[k] - soft->originalVertices[k];
            largest = std::max(largest, (o.x * o.x + o.y * o.y) + o.z * o.z);
        }
        const float limit = SkinMeshDeform::kSettleOffset * SkinMeshDeform::kSettleOffset;
        ASSERT_EQ(largest < limit, c.asleep) << "the case is what its name says";
        soft->Update();
        EXPECT_EQ(soft->Asleep(), c.asleep);
        world->DestroyImmediate(g);
    }
}

// The whole-skin push and spring step run several vertices at a time; every vertex must come out
// bit for bit as the one-vertex steps give it, the pressed vertex and the last odd ones included.
TEST_F(SkinMeshDeformTest, TheWholeSkinStepsMatchTheOneVertexStepsExactly) {
    auto grid = [] {
        auto mesh = snip::Mesh::Create("Grid");
        std::vector<Vector3> v;
        std::vector<int> t;
        // 45 vertices: five runs of eight, one of four and one alone, so that the eight-wide,
        // the four-wide and the one-vertex steps all take part where the processor has them.
        const int nx = 9, ny = 5;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                v.push_back({0.1f * static_cast<float>(i) - 0.4f, 0.1f * static_cast<float>(j) - 0.2f,
                             0.02f * static_cast<float>((i * j) % 5)});
        for (int j = 0; j + 1 < ny; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                const int a = j * nx + i, b = a + nx;
                t.insert(t.end(), {a, b, b + 1, a, b + 1, a + 1});
            }
        mesh->SetVertices(v);
        mesh->SetTriangles(t);
        return mesh;
    };
    auto make = [&](const char* name) {
        snip::GameObject* g = world->CreateGameObject(name);
        g->transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
        g->AddComponent<snip::MeshFilter>()->SetSharedMesh(grid());
        return g->AddComponent<SkinMeshDeform>();
    };
    SkinMeshDeform* whole = make("Whole");
    SkinMeshDeform* single = make("Single");
    Tick();
    ASSERT_EQ(whole->Length, 45);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Round 0 presses right on vertex 22, the others beside it.
        const Vector3 local =
            whole->originalVertices[22] + Vector3(0.013f, -0.021f, 0.03f) * static_cast<float>(round);
        const float force = 0.1f + 0.7f * static_cast<float>(round);
        whole->AddDeformingForce(whole->transform()->TransformPoint(local), force);
        const Vector3 back =
            single->transform()->InverseTransformPoint(single->transform()->TransformPoint(local));
        for (int i = 0; i < single->Length; ++i) single->AddForceToVertex(i, back, force);
        ASSERT_EQ(whole->vertexVelocities, single->vertexVelocities);
        whole->Update();
        for (int i = 0; i < single->Length; ++i) single->UpdateVertex(i);
        ASSERT_EQ(whole->displacedVertices, single->displacedVertices);
        ASSERT_EQ(whole->vertexVelocities, single->vertexVelocities);
    }
}

TEST_F(SkinMeshDeformTest, BadSetUpsAreReportedOnceAndLeaveTheSkinAlone) {
    snip::GameObject* bare = world->CreateGameObject("Bare");
    auto* noMesh = bare->AddComponent<SkinMeshDeform>();
    noMesh->AddDeformingForce({0, 0, 0}, 1.0f);
    Tick(3);
    noMesh->AddDeformingForce({0, 0, 0}, 1.0f);
    EXPECT_FALSE(noMesh->IsSet);
    EXPECT_EQ(log.Count("has no mesh to deform"), 1);

    SkinMeshDeform* flat = Soft(0.0f);
    Tick();
    flat->AddDeformingForce({0.0f, 0.0f, 0.6f}, 1.0f);
    Tick(5);
    EXPECT_EQ(log.Count("has a scale of 0"), 1);
    for (const Vector3& v : flat->displacedVertices) EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));
    for (const Vector3& v : flat->vertexVelocities) EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));

    // Vertex steps outside the arrays change nothing.
    const std::vector<Vector3> before = flat->vertexVelocities;
    for (int i : {-1, 6, 1000}) {
        flat->UpdateVertex(i);
        flat->AddForceToVertex(i, {0, 0, 0}, 1.0f);
    }
    EXPECT_EQ(flat->vertexVelocities, before);
}

TEST_F(SkinMeshDeformTest, TheSkinnedRenderersSharedMeshIsDeformedWithoutAllocatingPerFrame) {
    snip::GameObject* g = world->CreateGameObject("Face");
    auto* r = g->AddComponent<snip::SkinnedMeshRenderer>();
    std::shared_ptr<snip::Mesh> mesh = Octahedron();
    r->SetSharedMesh(mesh);
    auto* soft = g->AddComponent<SkinMeshDeform>();
    Tick();
    EXPECT_EQ(soft->deformingMesh, mesh);
    soft->AddDeformingForce({0.0f, 0.0f, 0.6f}, 2.0f);
    snip::test::AllocationCounter counter;
    for (int k = 0; k < 10; ++k) {
        soft->AddDeformingForce({0.0f, 0.0f, 0.6f}, 2.0f);
        soft->Update();
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(mesh->vertices(), soft->displacedVertices);
}

}  // namespace
}  // namespace snipwell::test
