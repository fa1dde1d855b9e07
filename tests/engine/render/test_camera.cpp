/*
 * Checks a camera's mappings between world, screen and viewport against each other and against
 * hand-worked values. A table of poses feeds the round trips: pixels go out as rays and come back
 * through WorldToScreenPoint, and the GL matrices must land points on those same pixels. The
 * remaining tests take one pose from the table for the axis conventions, parallel orthographic
 * rays and refused settings. The last one follows stills from Render to the render world's queue,
 * where taking them empties it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

// The tolerance is absolute and shared by all three components, so for screen points it covers
// pixels in x and y and world units of depth in z.
void ExpectVec(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// One camera setup. The angles are in degrees, and a targetWidth of 0 makes MakeCamera ignore
// targetHeight as well.
struct Pose {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    // Vertical field of view in degrees for a perspective camera, half the view's height in world
    // units for an orthographic one.
    float fovOrSize;
    int targetWidth;  // 0: the logical screen
    int targetHeight;
};

// Tests below pick entries 0 and 3 by index and rely on their values, so new poses belong at the
// end.
const Pose kPoses[] = {
    {"perspective at rest", false, {0, 0, 0}, {0, 0, 0}, 60, 0, 0},
    {"perspective turned and raised", false, {-2.36f, 2, 2.2f}, {13, 180, 0}, 45, 0, 0},
    {"perspective rolled", false, {1, -3, 4}, {-20, 35, 25}, 70, 0, 0},
    {"orthographic at rest", true, {0, 0, -10}, {0, 0, 0}, 1.4f, 0, 0},
    {"orthographic into a wide texture", true, {0, 1.2f, -3}, {5, 200, 0}, 0.7f, 512, 256},
    {"perspective into a texture", false, {0, 0, 0}, {0, 90, 0}, 30, 256, 512},
};

class CameraTest : public WorldTest {
  protected:
    // Builds the camera on an object named after the pose. Without a target texture the pixel size
    // comes from the logical screen.
    Camera* MakeCamera(const Pose& p) {
        GameObject* g = Make(p.name);
        g->transform()->SetPosition(p.position);
        g->transform()->SetEulerAngles(p.euler);
        auto* cam = g->AddComponent<Camera>();
        cam->orthographic = p.orthographic;
        if (p.orthographic)
            cam->SetOrthographicSize(p.fovOrSize);
        else
            cam->SetFieldOfView(p.fovOrSize);
        if (p.targetWidth > 0) cam->targetTexture = RenderTexture::Create(p.targetWidth, p.targetHeight);
        return cam;
    }
};

TEST_F(CameraTest, RayThroughAPixelProjectsBackOntoThatPixel) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera* cam = MakeCamera(pose);
        const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
        // The centre, two opposite corners and two uneven points. {w, h} is the outer corner of
        // the view, one past the last pixel index, so the edges themselves are covered.
        const Vector2 pixels[] = {
            {w / 2, h / 2}, {0, 0}, {w, h}, {w * 0.1f, h * 0.85f}, {w * 0.93f, h * 0.2f}};
        for (const Vector2& px : pixels) {
            SCOPED_TRACE(testing::Message() << "pixel " << px.x << "," << px.y);
            const Ray ray = cam->ScreenPointToRay(px);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Each distance along the ray must give the same pixel. Distance 0 is the ray's
            // origin, so the start of the ray is tested too.
            for (float d : {0.0f, 1.0f, 7.5f, 40.0f}) {
                const Vector3 s = cam->WorldToScreenPoint(ray.GetPoint(d));
                EXPECT_NEAR(s.x, px.x, 0.05f);
                EXPECT_NEAR(s.y, px.y, 0.05f);
            }
            // The ray starts on the near plane; a point's z is its depth in front of the camera.
            EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane(), 1e-4f);
            // The z of a screen point is a depth in world units, so pixel and depth must both
            // survive the trip to the world and back.
            const Vector3 at10 = cam->ScreenToWorldPoint(Vector3(px, 10.0f));
            ExpectVec(cam->WorldToScreenPoint(at10), Vector3(px, 10.0f), 0.05f);
        }
        // Each pose gets a camera of its own, removed before the next is made; cam must not be
        // used after this.
        world->DestroyImmediate(cam->gameObject());
    }
}

// The desktop draws with ProjectionMatrix() * WorldToCameraMatrix(); it must put every point on
// the same pixel as WorldToScreenPoint, keep points in front of the camera in front, and map the
// near and far planes to the ends of GL's depth range.
TEST_F(CameraTest, GlMatricesAgreeWithTheScreenMapping) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera* cam = MakeCamera(pose);
        // The first two local points below sit exactly on these planes, and the checks on l.z
        // compare with the same numbers, so all of them must change together.
        cam->SetNearClipPlane(0.5f);
        cam->SetFarClipPlane(50.0f);
        const Matrix4x4 viewProj = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
        const Transform* t = cam->transform();
        const Vector3 local[] = {{0, 0, 0.5f}, {0, 0, 50}, {1, 2, 5}, {-3, 0.5f, 12}, {0.2f, -0.7f, 3}};
        for (const Vector3& l : local) {
            // Placing the points in the camera's own space makes l.z the expected depth whatever
            // the pose. Some fall outside the view on purpose: y = 2 with an orthographic size of
            // 0.7 gives ndc.y of about 2.86, and the mapping must still agree there.
            const Vector3 worldPoint = t->position() + t->rotation() * l;
            const Vector4 clip = viewProj * Vector4(worldPoint, 1.0f);
            // An assertion that stops the test, since the next line divides by w.
            ASSERT_GT(clip.w, 0.0f) << "in front of the camera";
            const Vector3 ndc = Vector3(clip) / clip.w;
            const Vector3 s = cam->WorldToScreenPoint(worldPoint);
            // Moves -1..1 onto 0..width: an ndc.x of 0 on the 1080 wide screen gives pixel 540.
            EXPECT_NEAR((ndc.x + 1) * 0.5f * static_cast<float>(cam->pixelWidth()), s.x, 0.05f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f * static_cast<float>(cam->pixelHeight()), s.y, 0.05f);
            EXPECT_NEAR(s.z, l.z, 1e-4f);
            if (l.z == 0.5f) {
                EXPECT_NEAR(ndc.z, -1.0f, 1e-4f);
            }
            if (l.z == 50.0f) {
                EXPECT_NEAR(ndc.z, 1.0f, 1e-4f);
            }
            EXPECT_GE(ndc.z, -1.0001f);
            EXPECT_LE(ndc.z, 1.0001f);
        }
        world->DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ScreenFollowsTheLeftHandedConvention) {
    Camera* cam = MakeCamera(kPoses[0]);
    EXPECT_EQ(cam->pixelWidth(), 1080);
    EXPECT_EQ(cam->pixelHeight(), 1920);
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    ExpectVec(cam->ScreenPointToRay(Vector2(540, 960)).direction, {0, 0, 1}, 1e-5f);
    const Vector3 right = cam->WorldToScreenPoint({1, 0, 5});
    const Vector3 up = cam->WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, 540.0f) << "+x is to the right";
    EXPECT_NEAR(right.y, 960.0f, 1e-3f);
    EXPECT_GT(up.y, 960.0f) << "+y is up, screen origin at the bottom";
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
    // The top of the view is exactly half the field of view up.
    const Ray top = cam->ScreenPointToRay(Vector2(540, 1920));
    // Pose 0 has a 60 degree field of view and looks along +z, so the ray through the top edge
    // rises by 30 degrees.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);

    // 270 / 1080 = 0.25 and 1440 / 1920 = 0.75; the depth passes through unscaled.
    ExpectVec(cam->ScreenToViewportPoint({270, 1440, 3}), {0.25f, 0.75f, 3}, 1e-6f);
    ExpectVec(cam->ViewportToScreenPoint({0.25f, 0.75f, 3}), {270, 1440, 3}, 1e-4f);
    ExpectVec(cam->ViewportPointToRay({0.5f, 0.5f, 0}).direction, {0, 0, 1}, 1e-5f);
    ExpectVec(cam->WorldToViewportPoint(cam->ViewportToWorldPoint({0.2f, 0.9f, 4})), {0.2f, 0.9f, 4}, 1e-4f);

    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // The texture below is 400 / 200 = 2 as well, so without this reset the aspect set by hand
    // would pass the last check by itself.
    cam->ResetAspect();
    cam->targetTexture = RenderTexture::Create(400, 200);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f) << "a target texture gives its own aspect";
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    Camera* cam = MakeCamera(kPoses[3]);
    // Opposite corners of the view. The camera is not rotated, so the distance between the two
    // origins in world x and y is the view's width and height.
    const Ray a = cam->ScreenPointToRay(Vector2(0, 0));
    const Ray b = cam->ScreenPointToRay(Vector2(1080, 1920));
    ExpectVec(a.direction, b.direction, 1e-6f);
    // The view is 2 x size high and aspect times as wide.
    EXPECT_NEAR(b.origin.y - a.origin.y, 2.8f, 1e-4f);
    // 2.8 * 0.5625 = 1.575 world units.
    EXPECT_NEAR(b.origin.x - a.origin.x, 2.8f * 1080.0f / 1920.0f, 1e-4f);
}

TEST_F(CameraTest, BadSettingsAreRefusedOrClampedWithAWarning) {
    Camera* cam = MakeCamera(kPoses[0]);
    cam->SetFieldOfView(200);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.0f);
    // Pose 0 is a perspective one, so MakeCamera has set no size and the 5 read back does not come
    // from the table.
    cam->SetOrthographicSize(-1);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 5.0f);
    cam->SetNearClipPlane(0);
    EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.01f);
    cam->SetAspect(0);
    // With 0 refused, the aspect still follows the screen.
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    auto tex = RenderTexture::Create(0, -5);
    EXPECT_EQ(tex->width(), 1);
    EXPECT_EQ(tex->height(), 1);
    // An exact count: the one bad call must warn once, not on every later read.
    EXPECT_EQ(log.Count("field of view 200"), 1);
    EXPECT_TRUE(log.Contains("orthographic size"));
    EXPECT_TRUE(log.Contains("near plane"));
    EXPECT_TRUE(log.Contains("aspect"));
    EXPECT_TRUE(log.Contains("cannot be 0 x -5"));
    // A far plane at the near plane still gives a usable projection.
    cam->SetFarClipPlane(0.01f);
    // The near plane was clamped to 0.01 above, so far minus near is 0 here, and a plain depth
    // scale would divide by it. An infinity or NaN in one entry would spoil every point drawn.
    const Matrix4x4 p = cam->ProjectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
}

// A still: Render asks for one picture, also from a disabled camera; asking twice before it is
// taken asks once; taking hands the asked cameras out once and forgets them; a camera gone by
// then, or one without a texture, gives none.
TEST_F(CameraTest, RenderAsksForOneStillUntilItIsTaken) {
    RenderWorld& rw = world->GetSystem<RenderWorld>();
    auto camera = [&](const std::string& name, bool texture) {
        auto* c = Make(name)->AddComponent<Camera>();
        if (texture) c->targetTexture = RenderTexture::Create(64, 64, 24, name + "Picture");
        return c;
    };
    Camera* before = camera("Before", true);
    // Disabled before it asks, so the still cannot depend on the camera being enabled.
    before->SetEnabled(false);
    Camera* gone = camera("Gone", true);
    Camera* screen = camera("Screen", false);
    EXPECT_FALSE(rw.HasStills());
    before->Render();
    before->Render();
    gone->Render();
    screen->Render();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Render needs a targetTexture"));
    // Destroyed between asking and taking, so its entry is already queued and has to be dropped by
    // then.
    world->DestroyImmediate(gone->gameObject());
    ASSERT_TRUE(rw.HasStills());
    std::vector<Handle<Camera>> stills = rw.TakeStills();
    // Of the four Render calls, the repeat, the destroyed camera and the one without a texture add
    // nothing, which leaves one still.
    ASSERT_EQ(stills.size(), 1u);
    EXPECT_EQ(stills[0].Get(), before);
    EXPECT_FALSE(rw.HasStills());
    EXPECT_TRUE(rw.TakeStills().empty());
}

}  // namespace
}  // namespace snip::test
