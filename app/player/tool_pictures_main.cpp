// snipwell_tool_pictures: draws the tools screen's pictures of every tool variant from the same
// models the tools in play show, one transparent PNG per variant.
//
//   snipwell_tool_pictures OUTDIR [--size PIXELS] [--only NAME]
//
// Each picture is OUTDIR/<tool name in lower case>_<variant>.png ("trimmer_1.png"), the tool laid
// across the picture from lower left to upper right, lit from the upper left. Needs an OpenGL 3.3
// context; SDL_VIDEODRIVER=offscreen draws without a display.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop_platform.h"
#include "app/desktop/gl_renderer.h"
#include "app/player/scene_draw.h"
#include "content/scenes/scene_kit.h"
#include "content/tools/tool_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace {

namespace dk = snip::desktop;
using snip::Vector3;

// The tools the tools screen shows, and how each lies in its picture (Euler degrees): the long
// tools lie diagonally, the upright bottles and cans lean a little.
struct Pose {
    const char* name;
    Vector3 euler;
};
const Pose kPoses[] = {
    {"Trimmer", {-25, 90, -40}}, {"Shampoo", {-10, 200, -25}}, {"Water", {-20, 120, -30}},
    {"Razor", {-25, 90, -40}},   {"Wax", {-30, 90, -40}},      {"HairSpray", {-10, 200, 20}},
    {"Pimple", {-25, 90, -40}},  {"Plucker", {-25, 90, -40}},
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One picture: the model under an orthographic camera that just holds it, into a target of
// `size` pixels whose clear colour is transparent.
bool Draw(dk::GlRenderer& renderer, dk::DesktopPlatform& platform, const Pose& pose, int variant, int size,
          const std::filesystem::path& out) {
    const snipwell::content::ToolModel model = snipwell::content::BuildToolModel(pose.name, variant);
    if (!model.mesh) {
        std::fprintf(stderr, "snipwell_tool_pictures: no tool named %s\n", pose.name);
        return false;
    }
    snip::World world;
    snip::GameObject* light = world.CreateGameObject("Light");
    light->AddComponent<snip::Light>()->intensity = 1.1f;
    light->transform()->SetLocalEulerAngles({50, 30, 0});

    snip::GameObject* tool = world.CreateGameObject("Tool");
    tool->transform()->SetLocalEulerAngles(pose.euler);
    tool->AddComponent<snip::MeshFilter>()->SetSharedMesh(model.mesh);
    tool->AddComponent<snip::MeshRenderer>()->SetSharedMaterial(
        snipwell::content::SharedMaterial("Standard", snip::Color::White()));

    // The turned model's extent fixes the framing.
    const snip::Matrix4x4 m = tool->transform()->localToWorldMatrix();
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vector3& v : model.mesh->vertices()) {
        const Vector3 p = snip::math::MultiplyPoint(m, v);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    const float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f * 1.08f;

    snip::GameObject* eye = world.CreateGameObject("Camera");
    eye->transform()->SetLocalPosition({centre.x, centre.y, lo.z - 1.0f});
    auto* cam = eye->AddComponent<snip::Camera>();
    cam->orthographic = true;
    cam->SetOrthographicSize(half);
    cam->SetNearClipPlane(0.01f);
    cam->SetFarClipPlane(hi.z - lo.z + 2.0f);
    cam->clearFlags = snip::CameraClearFlags::SolidColor;
    cam->targetTexture = snip::RenderTexture::Create(size, size, 24, "ToolPicture");

    snipwell::player::SceneDraw scene(renderer);
    dk::DrawList list;
    scene.AddCameras(world, list);
    for (dk::CameraPass& pass : list.cameras) pass.clearColor = {1, 1, 1, 0};
    renderer.Render(list, platform.Screen());
    const bool saved = renderer.SaveScreenshot(out.string(), scene.TargetOf(*cam->targetTexture));
    scene.Collect();
    if (saved) std::printf("%s\n", out.string().c_str());
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path outDir;
    int size = 360;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (outDir.empty() && a.rfind("--", 0) != 0)
            outDir = a;
        else {
            std::fprintf(stderr, "usage: snipwell_tool_pictures OUTDIR [--size PIXELS] [--only NAME]\n");
            return 2;
        }
    }
    if (outDir.empty() || size < 16 || size > 4096) {
        std::fprintf(stderr, "usage: snipwell_tool_pictures OUTDIR [--size PIXELS 16..4096] [--only NAME]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "snipwell_tool_pictures: cannot make %s: %s\n", outDir.string().c_str(),
                     ec.message().c_str());
        return 2;
    }
    dk::PlatformOptions po;
    po.width = 64;
    po.height = 64;
    po.vsync = false;
    auto platform = dk::DesktopPlatform::Create(po);
    if (!platform) return 1;
    auto renderer = dk::GlRenderer::Create();
    if (!renderer) return 1;
    for (const Pose& pose : kPoses) {
        if (!only.empty() && only != pose.name) continue;
        const int variants = snipwell::content::ToolVariantCount(pose.name);
        for (int v = 0; v < variants; ++v)
            if (!Draw(*renderer, *platform, pose, v, size,
                      outDir / (Lower(pose.name) + "_" + std::to_string(v) + ".png")))
                return 1;
    }
    return 0;
}
