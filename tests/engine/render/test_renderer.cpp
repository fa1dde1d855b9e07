/*
 * Tests the components that put meshes and materials into a world, together with the lists and
 * lookups built over them. The central rule is copy on first access: meshes and materials assigned
 * as shared remain common assets until a component's own accessor is read, which swaps a private
 * copy into that slot. Other tests follow a mesh through the full transform to its world box, and
 * through blend shape weights into a baked mesh. The last ones switch components on and off and
 * destroy them to see that the render lists and the main camera follow.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/render_world.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render/allocation_counter.h"
#include "tests/engine/render/mesh_shapes.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

using RendererTest = WorldTest;

TEST_F(RendererTest, FilterMeshIsAPrivateCopyAndSharedMeshIsTheAsset) {
    auto asset = MakeQuad();
    asset->name = "hair";
    MeshFilter* a = Make("a")->AddComponent<MeshFilter>();
    MeshFilter* b = Make("b")->AddComponent<MeshFilter>();
    a->SetSharedMesh(asset);
    b->SetSharedMesh(asset);
    EXPECT_FALSE(a->HasOwnMesh());

    // The first read of mesh() makes the copy and puts it in the filter's slot. Reading is
    // therefore not free of side effects: code that wants the asset itself must use sharedMesh().
    std::shared_ptr<Mesh> own = a->mesh();
    EXPECT_NE(own, asset);
    EXPECT_EQ(own->name, "hair Instance");
    EXPECT_EQ(a->mesh(), own) << "later reads return the same copy";
    EXPECT_EQ(a->sharedMesh(), own) << "once copied, the shared slot holds the copy";
    EXPECT_EQ(b->sharedMesh(), asset);
    own->EditColors()[0] = Color::Red();
    EXPECT_TRUE(asset->colors().empty()) << "edits of the copy never reach the asset";

    // Assigning a shared mesh again means the next read copies again.
    a->SetSharedMesh(asset);
    // Assigning the asset dropped the earlier copy, so this read makes a new one.
    EXPECT_NE(a->mesh(), asset);
    // A mesh given as the own one is used as it is.
    auto mine = MakeQuad();
    // SetMesh marks the mesh as the filter's own, so the read below returns the very same object.
    a->SetMesh(mine);
    EXPECT_EQ(a->mesh(), mine);
    // Nothing assigned: reading mesh makes an empty one rather than a null.
    MeshFilter* empty = Make("empty")->AddComponent<MeshFilter>();
    ASSERT_NE(empty->mesh(), nullptr);
    EXPECT_EQ(empty->mesh()->vertexCount(), 0);
}

TEST_F(RendererTest, MaterialIsAnOwnInstanceAndSharedMaterialIsTheAsset) {
    auto shirt = Material::Create("Standard", "Shirt");
    shirt->SetColor("_Color", Color::Blue());
    shirt->SetFloat("_GlossMapScale", 0.2f);
    auto* r1 = Make("r1")->AddComponent<MeshRenderer>();
    auto* r2 = Make("r2")->AddComponent<MeshRenderer>();
    r1->SetSharedMaterial(shirt);
    r2->SetSharedMaterial(shirt);

    // As with meshes, the first read replaces the slot's shared material with a copy that belongs
    // to this renderer.
    std::shared_ptr<Material> own = r1->material();
    ASSERT_NE(own, shirt);
    EXPECT_EQ(own->name, "Shirt (Instance)");
    EXPECT_EQ(own->GetColor("_Color"), Color::Blue()) << "the instance starts as a copy";
    // Colour and float are both changed so that the checks below show neither kind of property is
    // shared with the asset.
    own->SetColor("_Color", Color::Red());
    own->SetFloat("_GlossMapScale", 1.0f);
    EXPECT_EQ(shirt->GetColor("_Color"), Color::Blue());
    EXPECT_FLOAT_EQ(shirt->GetFloat("_GlossMapScale"), 0.2f);
    EXPECT_EQ(r1->material(), own) << "one instance per renderer";
    EXPECT_EQ(r1->sharedMaterial(), own);
    EXPECT_EQ(r2->sharedMaterial(), shirt);
    EXPECT_TRUE(r1->HasOwnMaterial(0));
    EXPECT_FALSE(r2->HasOwnMaterial(0));

    // Changing the shared asset reaches every renderer still using it.
    shirt->SetColor(Color::Green());
    // r2 has only used sharedMaterial() so far and still points at the asset, so it sees green. r1
    // left the asset when its instance was made and stays red.
    EXPECT_EQ(r2->sharedMaterial()->color(), Color::Green());
    EXPECT_EQ(r1->material()->color(), Color::Red());

    // SetMaterial hands over an instance: no further copy.
    auto apron = Material::Create("Standard", "Apron");
    r2->SetMaterial(apron);
    EXPECT_EQ(r2->material(), apron);

    // Several slots: materials() copies each shared one once.
    auto* r3 = Make("r3")->AddComponent<MeshRenderer>();
    // Ownership belongs to the renderer's slot, not to the material: the apron is r2's own
    // instance, but r3 receives it as shared and has to copy it. The empty slot in the middle
    // stays null and keeps its place.
    r3->SetSharedMaterials({shirt, nullptr, apron});
    const auto& slots = r3->materials();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_NE(slots[0], shirt);
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_NE(slots[2], apron);
    EXPECT_EQ(r3->materials()[0], slots[0]);
}

TEST_F(RendererTest, MaterialPropertiesAndMissingOnes) {
    auto m = Material::Create("Distort");
    EXPECT_TRUE(m->HasProperty("_Color")) << "every material has a main colour";
    EXPECT_FALSE(m->HasProperty("_BumpAmt"));
    m->SetFloat("_BumpAmt", 10.0f);
    // The tool raises the distortion by a percentage at every enabling.
    m->SetFloat("_BumpAmt", m->GetFloat("_BumpAmt") * 1.1f);
    // Each step scales the current value, so the rises compound: 10 to 11 to 12.1.
    m->SetFloat("_BumpAmt", m->GetFloat("_BumpAmt") * 1.1f);
    EXPECT_FLOAT_EQ(m->GetFloat("_BumpAmt"), 12.1f);
    EXPECT_TRUE(m->HasProperty("_BumpAmt"));
    m->SetMainTexture("skin");
    EXPECT_EQ(m->GetTexture("_MainTex"), "skin");

    // Taken after the last write, so any difference below could only come from reading.
    const uint64_t before = m->version();
    // A missing float reads as 0 and a missing colour as clear, each with a warning, and reading
    // does not create the property.
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Clear());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no float property '_Glossiness'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no colour property '_EmissionColor'"));
    EXPECT_EQ(m->version(), before) << "reading never counts as a change";

    auto copy = m->Clone();
    copy->SetFloat("_BumpAmt", 0.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("_BumpAmt"), 12.1f);
    EXPECT_EQ(copy->shader, "Distort");
}

TEST_F(RendererTest, RendererWithoutMaterialGetsADefaultInsteadOfNull) {
    auto* r = Make("bare")->AddComponent<MeshRenderer>();
    // The shared accessor reports the empty slot as null. material() below fills it with a default
    // and logs a warning, so callers can use the result without a null check.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    ASSERT_NE(r->material(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no material"));
}

// The tools' working volume is the world box of a renderer under rotated and scaled parents.
TEST_F(RendererTest, WorldBoundsFollowTheFullTransform) {
    auto cube = Mesh::Create("cube");
    std::vector<Vector3> corners;
    corners.reserve(8);
    // The three low bits of i choose the x, y and z side. For example, i = 5 sets bits 0 and 2 and
    // gives (1.5, -0.5, 2). The box is deliberately not centred on the origin, so a bounds
    // calculation that ignores the mesh's own centre would fail.
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 1.5f : 0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 2.0f : -1.0f});
    cube->SetVertices(corners);

    struct Case {
        Vector3 parentPos, parentEuler, parentScale, childPos, childEuler, childScale;
    };
    // From no transform at all to a mirrored child: the second case scales a turned parent
    // unevenly, the third nests two rotations, and the last has a scale of -1 along x, which must
    // not leave the box with its minimum above its maximum.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 45, 0}, {2, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{0, 0, 0}, {30, 0, 60}, {1, 1, 1}, {1, -1, 0}, {0, 90, 0}, {0.5f, 3, 1}},
        {{-2, 0, 5}, {10, 20, 30}, {1, 2, 0.5f}, {0, 1, 0}, {45, 0, 0}, {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent euler " << c.parentEuler.x << "," << c.parentEuler.y << ","
                                        << c.parentEuler.z);
        GameObject* parent = Make("parent");
        parent->transform()->SetLocalPosition(c.parentPos);
        parent->transform()->SetLocalEulerAngles(c.parentEuler);
        parent->transform()->SetLocalScale(c.parentScale);
        GameObject* child = Make("child", parent->transform());
        child->transform()->SetLocalPosition(c.childPos);
        child->transform()->SetLocalEulerAngles(c.childEuler);
        child->transform()->SetLocalScale(c.childScale);
        child->AddComponent<MeshFilter>()->SetSharedMesh(cube);
        auto* r = child->AddComponent<MeshRenderer>();

        // Starts as a zero-size box on the first transformed corner. Starting at the world origin
        // would wrongly include the origin. Growing it over all eight corners gives the exact
        // world box to compare with.
        Bounds expected(child->transform()->TransformPoint(corners[0]), Vector3(0, 0, 0));
        for (const Vector3& p : corners) expected.Encapsulate(child->transform()->TransformPoint(p));
        const Bounds got = r->bounds();
        ExpectVec(got.min(), expected.min());
        ExpectVec(got.max(), expected.max());
        world->DestroyImmediate(parent);
    }
}

TEST_F(RendererTest, BoundsWithoutAMeshIsAPointAtTheObject) {
    GameObject* g = Make("nothing");
    g->transform()->SetPosition({1, 2, 3});
    // No mesh filter is added, so the renderer has only its transform to place the box.
    auto* r = g->AddComponent<MeshRenderer>();
    ExpectVec(r->bounds().center, {1, 2, 3});
    ExpectVec(r->bounds().size(), {0, 0, 0});
}

// Gives each test a quad face with two single-frame shapes: index 0 moves every vertex up by 1 and
// index 1 moves it down by 2 at full weight.
class SkinnedTest : public WorldTest {
  protected:
    void SetUp() override {
        // Has to run first: it prepares the world in which Make() below creates the object.
        WorldTest::SetUp();
        face = MakeQuad();
        face->SetColors(std::vector<Color>(4, Color::Yellow()));
        face->AddBlendShapeFrame("happy", 100, std::vector<Vector3>(4, Vector3(0, 1, 0)));
        face->AddBlendShapeFrame("sad", 100, std::vector<Vector3>(4, Vector3(0, -2, 0)));
        skin = Make("face")->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(face);
    }
    std::shared_ptr<Mesh> face;
    // A plain pointer to a component that its game object owns; the tests must not delete it.
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedTest, WeightsPoseTheBakeNotTheSharedMesh) {
    // The shapes add up: 50% of +1 and 25% of -2 cancel to 0. With the second weight at 100
    // further down, the sum is 0.5 - 2 = -1.5.
    skin->SetBlendShapeWeight(0, 50);
    skin->SetBlendShapeWeight(1, 25);
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 50);
    auto baked = Mesh::Create("baked");
    // Writes the posed result into the caller's mesh, which starts empty and takes on the source's
    // vertex count. The same target is reused for later bakes.
    skin->BakeMesh(*baked);
    ASSERT_EQ(baked->vertexCount(), 4);
    for (int i = 0; i < 4; ++i)
        ExpectVec(baked->vertices()[i], face->vertices()[i] + Vector3(0, 0.5f - 0.5f, 0));
    skin->SetBlendShapeWeight(1, 100);
    skin->BakeMesh(*baked);
    ExpectVec(baked->vertices()[0], face->vertices()[0] + Vector3(0, -1.5f, 0));
    EXPECT_EQ(baked->colors(), face->colors());
    EXPECT_EQ(baked->triangles(), face->triangles());
    // The offsets are already part of the baked vertices, so the bake carries no shapes of its
    // own.
    EXPECT_EQ(baked->blendShapeCount(), 0);
    {
        SCOPED_TRACE("weights never move the shared mesh");
        ExpectVec(face->vertices()[0], {-0.5f, -0.5f, 0});
    }

    // A second renderer of the same mesh poses it on its own.
    auto* other = Make("twin")->AddComponent<SkinnedMeshRenderer>();
    other->SetSharedMesh(face);
    EXPECT_FLOAT_EQ(other->GetBlendShapeWeight(0), 0);
    // The target still holds the first renderer's pose, so matching the unposed face shows that it
    // was fully overwritten and that weights belong to the renderer, not the mesh.
    other->BakeMesh(*baked);
    ExpectVec(baked->vertices()[0], face->vertices()[0]);
}

TEST_F(SkinnedTest, OutOfRangeShapeIndexIsLoggedAndIgnored) {
    const uint64_t before = skin->weightsVersion();
    // The face has shapes 0 and 1, so 2 is the first index past the end.
    for (int bad : {-1, 2, 3}) {
        SCOPED_TRACE(bad);
        // Clears earlier messages so that each index has to produce its own error.
        log.Clear();
        skin->SetBlendShapeWeight(bad, 100);
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "blend shape index " + std::to_string(bad) + " is out of range"));
        EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(bad), 0.0f);
    }
    EXPECT_EQ(skin->weightsVersion(), before);
    // Refused writes do not even create the weight list, which stays empty until a valid weight is
    // set.
    EXPECT_EQ(skin->blendShapeWeights().size(), 0u);
    auto* bare = Make("no mesh")->AddComponent<SkinnedMeshRenderer>();
    bare->SetBlendShapeWeight(0, 10);
    EXPECT_TRUE(log.Contains("0 shapes"));
}

TEST_F(SkinnedTest, BakingEveryFrameDoesNotAllocate) {
    auto big = MakeGrid(100);
    big->SetColors(std::vector<Color>(big->vertexCount(), Color::White()));
    big->AddBlendShapeFrame("push", 100, std::vector<Vector3>(big->vertexCount(), Vector3(0, 0, 1)));
    skin->SetSharedMesh(big);
    auto baked = Mesh::Create();
    // One weight and one bake before counting, so that the weight list and the baked mesh already
    // have their storage. Without this first round the loop would be charged for the initial
    // allocations.
    skin->SetBlendShapeWeight(0, 0);
    skin->BakeMesh(*baked);
    AllocationCounter allocations;
    for (int frame = 0; frame < 10; ++frame) {
        skin->SetBlendShapeWeight(0, static_cast<float>(frame * 10));
        skin->BakeMesh(*baked);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    // The last frame sets weight 90, and 90% of an offset of 1 along z on a flat grid gives 0.9.
    EXPECT_NEAR(baked->vertices()[0].z, 0.9f, 1e-5f);
}

TEST_F(RendererTest, RenderWorldListsOnlyLiveComponents) {
    GameObject* a = Make("a");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* cam = a->AddComponent<Camera>();
    auto* light = a->AddComponent<Light>();
    auto* probe = a->AddComponent<ReflectionProbe>();
    GameObject* b = Make("b");
    auto* rb = b->AddComponent<MeshRenderer>();
    RenderWorld& rw = world->GetSystem<RenderWorld>();
    // The lists hold handles, so entries are compared through Get(). The lambda is generic because
    // each list has its own component type.
    auto has = [](const auto& list, const auto* item) {
        for (const auto& h : list)
            if (h.Get() == item) return true;
        return false;
    };
    EXPECT_EQ(rw.Renderers().size(), 2u);
    EXPECT_TRUE(has(rw.Cameras(), cam));
    EXPECT_TRUE(has(rw.Lights(), light));
    EXPECT_TRUE(has(rw.ReflectionProbes(), probe));

    // Two ways of dropping out of the lists: disabling the component itself, and deactivating the
    // object that holds it. Both can be undone, and the renderers must then be listed again.
    ra->SetEnabled(false);
    EXPECT_FALSE(has(rw.Renderers(), ra));
    b->SetActive(false);
    EXPECT_FALSE(has(rw.Renderers(), rb));
    b->SetActive(true);
    ra->SetEnabled(true);
    EXPECT_TRUE(has(rw.Renderers(), ra));
    EXPECT_TRUE(has(rw.Renderers(), rb));
    world->Destroy(a);
    // Destroy() is followed by a tick before the lists are checked, unlike DestroyImmediate.
    // Afterwards b's renderer is the one left, and the camera and light are gone along with their
    // object.
    Tick();
    EXPECT_EQ(rw.Renderers().size(), 1u);
    EXPECT_TRUE(rw.Cameras().empty());
    EXPECT_TRUE(rw.Lights().empty());
}

TEST_F(RendererTest, MainCameraIsTheFirstLiveOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first but without the tag, so it counts among all cameras yet is never chosen as the
    // main one.
    auto* untagged = Make("ui cam")->AddComponent<Camera>();
    GameObject* first = Make("first");
    first->tag = "MainCamera";
    auto* c1 = first->AddComponent<Camera>();
    GameObject* second = Make("second");
    second->tag = "MainCamera";
    auto* c2 = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), c1);
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    // A disabled camera is passed over, and the next tagged one takes its place.
    c1->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c2);
    second->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The list leaves out both the disabled camera and the one on the inactive object, so only the
    // untagged camera remains.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

TEST_F(RendererTest, ReflectionProbeCountsCaptureRequests) {
    auto* probe = Make("probe")->AddComponent<ReflectionProbe>();
    EXPECT_EQ(probe->renderCount(), 0);
    EXPECT_FALSE(probe->IsFinishedRendering(1));
    // Each request returns its number, counted from 1, and that number is what IsFinishedRendering
    // takes. Number 1 was not finished before any request, while number 2 counts as finished right
    // after it was made, with no tick in between.
    EXPECT_EQ(probe->RenderProbe(), 1);
    EXPECT_EQ(probe->RenderProbe(), 2);
    EXPECT_EQ(probe->renderCount(), 2);
    EXPECT_TRUE(probe->IsFinishedRendering(2));
}

}  // namespace
}  // namespace snip::test
