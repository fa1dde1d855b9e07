// Stills in the desktop player, drawn into an offscreen GL context: a camera that is off takes one
// picture when asked and its texture keeps it, frame after frame, while the scene it saw changes;
// asked again, it takes the scene as it is then. Images find the picture by the texture's name.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/player/scene_draw.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "tests/app/desktop/gl_test_support.h"

namespace snipwell::player {
namespace {

namespace dk = snip::desktop;

class StillsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { gl = dk::test::OffscreenGl::Open(360, 640).release(); }
    static void TearDownTestSuite() {
        delete gl;
        gl = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(gl && gl->renderer) << "no offscreen OpenGL 3.3 context (see the log above)";
        world = std::make_unique<snip::World>();
        // A square filling the picture, in front of an orthographic camera looking along +z.
        mesh = snip::Mesh::Create("square");
        const std::vector<snip::Vector3> corners = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        mesh->SetVertices(corners);
        const std::vector<int> triangles = {0, 3, 2, 0, 2, 1};
        mesh->SetTriangles(triangles);
        Paint({1, 0, 0, 1});
        snip::GameObject* square = world->CreateGameObject("Square");
        square->AddComponent<snip::MeshFilter>()->SetSharedMesh(mesh);
        square->AddComponent<snip::MeshRenderer>()->SetSharedMaterial(snip::Material::Create("Unlit"));
        snip::GameObject* eye = world->CreateGameObject("Eye");
        eye->transform()->SetPosition({0, 0, -2});
        camera = eye->AddComponent<snip::Camera>();
        camera->orthographic = true;
        camera->SetOrthographicSize(0.5f);
        camera->clearFlags = snip::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 1, 1};
        camera->targetTexture = snip::RenderTexture::Create(32, 32, 24, "StillPicture");
        camera->SetEnabled(false);
        draw = std::make_unique<SceneDraw>(*gl->renderer);
    }
    void TearDown() override {
        draw.reset();
        world.reset();
    }

    void Paint(snip::Color c) { mesh->SetColors(std::vector<snip::Color>(4, c)); }
    /// One frame as the player draws it.
    void Frame() {
        world->Step(1.0f / 60.0f);
        dk::DrawList list;
        draw->AddCameras(*world, list);
        gl->renderer->Render(list, gl->platform->Screen());
        draw->Collect();
    }
    snip::Color Picture() {
        const snip::RenderTexture* texture = draw->StillTexture("StillPicture");
        EXPECT_EQ(texture, camera->targetTexture.get()) << "the picture is found by its name";
        dk::Image image = gl->renderer->ReadPixels(draw->TargetOf(*camera->targetTexture));
        return dk::test::PixelAt(image, 16, 16);
    }

    static dk::test::OffscreenGl* gl;
    std::unique_ptr<snip::World> world;
    std::shared_ptr<snip::Mesh> mesh;
    snip::Camera* camera = nullptr;
    std::unique_ptr<SceneDraw> draw;
};
dk::test::OffscreenGl* StillsTest::gl = nullptr;

TEST_F(StillsTest, AStillStaysWhileTheSceneChangesUntilTheNextIsTaken) {
    camera->Render();
    Frame();
    EXPECT_TRUE(dk::test::PixelNear(gl->renderer->ReadPixels(draw->TargetOf(*camera->targetTexture)), 16, 16,
                                    {1, 0, 0, 1}));
    Paint({0, 1, 0, 1});
    for (int k = 0; k < 5; ++k) Frame();
    const snip::Color kept = Picture();
    EXPECT_GT(kept.r, 0.9f) << "the camera is off: the picture is the one it took";
    EXPECT_LT(kept.g, 0.1f);

    camera->Render();
    Frame();
    const snip::Color next = Picture();
    EXPECT_GT(next.g, 0.9f) << "asked again, it takes the scene as it is now";
    EXPECT_LT(next.r, 0.1f);

    // A screenshot run draws only its last frame; a still asked on a frame it skips is still taken.
    Paint({1, 1, 0, 1});
    camera->Render();
    world->Step(1.0f / 60.0f);
    dk::DrawList stills;
    draw->AddStills(*world, stills);
    ASSERT_EQ(stills.cameras.size(), 1u);
    gl->renderer->Render(stills, gl->platform->Screen());
    Paint({0, 0, 0, 1});
    Frame();
    const snip::Color skipped = Picture();
    EXPECT_GT(skipped.r, 0.9f);
    EXPECT_GT(skipped.g, 0.9f);
}

}  // namespace
}  // namespace snipwell::player
