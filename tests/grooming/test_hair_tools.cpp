// The small members of the haircut family: the hole cutter, the stand-alone trimmer and the
// black start of a plain hair mesh.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "grooming/cut_hole.h"
#include "grooming/hair_data.h"
#include "grooming/trimmer_controller.h"
#include "tests/grooming/hair_fixture.h"

namespace snipwell::test {
namespace {

// Gives the tests a camera and turns world points into the pixel positions that Press and Release
// take, so a test can aim at an object by where it stands.
class HairToolsTest : public HairTest {
  protected:
    snip::Camera* MainCamera() {
        snip::GameObject* g = Make("Camera");
        g->tag = "MainCamera";
        return g->AddComponent<snip::Camera>();
    }
    // The depth in s.z is dropped, so the point only names a ray from the camera; what that ray
    // hits depends on the colliders in the scene.
    snip::Vector2 ScreenOf(const snip::Camera& cam, const snip::Vector3& p) {
        const snip::Vector3 s = cam.WorldToScreenPoint(p);
        return {s.x, s.y};
    }
};

TEST_F(HairToolsTest, CutHoleRemovesTheTriangleUnderTheFinger) {
    snip::Camera* cam = MainCamera();
    snip::GameObject* sheet = Make("Sheet");
    sheet->transform()->SetPosition({0, 0, 5});
    auto quad = snip::Mesh::Create("quad");
    quad->SetVertices(std::vector<snip::Vector3>{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    // The quad splits along the line y = x: triangle 0 is the upper left half and triangle 1 the
    // lower right, so the press at (0.5, -0.5) lies inside triangle 1 alone.
    quad->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    sheet->AddComponent<snip::MeshFilter>()->SetMesh(quad);
    sheet->AddComponent<snip::MeshCollider>()->SetSharedMesh(quad);
    sheet->AddComponent<CutHole>();
    Tick();
    const snip::Vector2 lowerRight = ScreenOf(*cam, {0.5f, -0.5f, 5});
    Press(lowerRight);
    Tick();
    EXPECT_EQ(quad->triangles(), (std::vector<int>{0, 1, 2})) << "the other triangle keeps its order";
    Tick(3);  // the hole is under the finger now: nothing more goes
    EXPECT_EQ(quad->triangleCount(), 1);
    Release(lowerRight);
    Tick();
    // A collider added for the cut mesh while the old one stayed would make this 2.
    EXPECT_EQ(sheet->GetComponents<snip::MeshCollider>().size(), 1u) << "one collider of the new mesh";
}

TEST_F(HairToolsTest, TrimmerControllerClearsTheHairInItsBoxWhereTheFingerHits) {
    snip::Camera* cam = MainCamera();
    snip::GameObject* board = Make("Board");
    board->transform()->SetPosition({0, 0, 5});
    // The board is there for the finger's ray to hit, since the hair gets no collider; it is wide
    // enough to reach x = 10.
    board->AddComponent<snip::BoxCollider>()->size = {100, 100, 0.1f};
    snip::GameObject* hair = Make("Hair");
    hair->transform()->SetPosition({0, 0, 5});
    auto line = LineMesh(20);
    auto* skinned = hair->AddComponent<snip::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(line);
    snip::GameObject* trimmer = Make("Trimmer");
    snip::GameObject* head = Make("Head", trimmer->transform());
    auto box = snip::Mesh::Create("box");
    box->SetVertices(std::vector<snip::Vector3>{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    head->AddComponent<snip::MeshFilter>()->SetSharedMesh(box);
    // The box mesh spans 1 unit, so the scale of 3 makes it reach 1.5 to each side of the head's
    // centre along x: near x = 10 that takes in 9 and 10 but not 12.
    head->transform()->SetLocalScale({3.0f, 1.0f, 1.0f});
    auto* ps = Make("Ps")->AddComponent<snip::ParticleSystem>();
    // Otherwise the system could start by itself, and isPlaying would prove nothing about the
    // trimmer.
    ps->main.playOnAwake = false;
    auto* t = trimmer->AddComponent<TrimmerController>();
    t->SkinnedMesh = skinned;
    t->detect = head->AddComponent<snip::MeshRenderer>();
    t->hairPS = ps;
    t->cam = cam;
    Tick();
    Press(ScreenOf(*cam, {10, 0, 5}));
    Tick(2);
    const std::vector<snip::Color>& c = line->colors();
    EXPECT_EQ(c[10], snip::Color(0, 0, 0, 0));
    EXPECT_EQ(c[9], snip::Color(0, 0, 0, 0));
    EXPECT_EQ(c[12], snip::Color::White()) << "outside the box";
    EXPECT_TRUE(ps->isPlaying());
    Release(ScreenOf(*cam, {10, 0, 5}));
    Tick();
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(HairToolsTest, HairDataStartsThePlainMeshOpaqueBlack) {
    snip::GameObject* g = Make("Hair");
    mesh = LineMesh(7);
    auto* filter = g->AddComponent<snip::MeshFilter>();
    filter->SetMesh(mesh);
    g->AddComponent<HairData>()->mesh = filter;
    Tick();
    // Alpha is 1 here, whereas the hair the trimmer cleared has alpha 0.
    EXPECT_EQ(mesh->colors(), std::vector<snip::Color>(7, snip::Color(0, 0, 0, 1)));
    EXPECT_TRUE(log.Contains("7"));
}

}  // namespace
}  // namespace snipwell::test
