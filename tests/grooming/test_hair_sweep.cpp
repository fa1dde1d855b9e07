// The slice passes of the hair tasks (eight, four and one vertex at a time) against the
// one-vertex inside test, and the colour writer and red count that spare a frame the whole list.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "grooming/hair_sweep.h"

namespace snipwell::test {
namespace {

using snip::Color;
using snip::Vector3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool SameBits(const std::vector<Color>& a, const std::vector<Color>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Color)) == 0;
}

snip::Bounds Box(const Vector3& lo, const Vector3& hi) {
    snip::Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

struct Scene {
    const char* what;
    snip::Matrix4x4 holder;
};

// A tool box, positions around it (many within a few units in the last place of its faces, where
// the order of the products and sums decides), and colours whose alpha and red sit on the
// thresholds. Non-numbers and infinities among both.
struct Sheet {
    std::vector<Vector3> positions;
    std::vector<Color> colours;
};

Sheet MakeSheet(const snip::Matrix4x4& holder, const snip::Bounds& box, float red, int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const snip::Matrix4x4 toLocal = glm::inverse(holder);
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    const float alphas[] = {0.0f, -0.0f, 0.005f, 0.01f, std::nextafter(0.01f, 0.0f), 0.05f, 0.1f,
                            std::nextafter(0.1f, 0.0f), 0.11f, 0.35f, 1.0f, kNaN, -0.2f};
    const float reds[] = {red, red, 0.3f, -red, kNaN, 0.0f, -0.0f};
    Sheet s;
    for (int i = 0; i < count; ++i) {
        Vector3 w;
        for (int axis = 0; axis < 3; ++axis) {
            const float l = lo[axis], h = hi[axis];
            float v = l - 0.5f + (h - l + 1.0f) * unit(random);
            const unsigned pick = random() % 4;
            if (pick == 1) v = l;
            if (pick == 2) v = h;
            for (int step = static_cast<int>(random() % 5) - 2; step != 0; step += step > 0 ? -1 : 1)
                v = std::nextafter(v, step > 0 ? kInf : -kInf);
            w[axis] = v;
        }
        Vector3 p = Vector3(toLocal * glm::vec4(w, 1.0f));
        if (i % 37 == 5) p.y = kNaN;
        if (i % 41 == 7) p.x = -kInf;
        s.positions.push_back(p);
        s.colours.push_back({reds[random() % std::size(reds)], unit(random), unit(random),
                             alphas[random() % std::size(alphas)]});
    }
    return s;
}

std::vector<Scene> Scenes() {
    snip::Matrix4x4 turned = glm::translate(snip::Matrix4x4(1.0f), Vector3(0.3f, -1.7f, 2.25f));
    turned = glm::rotate(turned, 0.7f, glm::normalize(Vector3(0.2f, 1.0f, -0.4f)));
    turned = glm::scale(turned, Vector3(1.3f, 0.8f, 1.1f));
    return {{"identity", snip::Matrix4x4(1.0f)}, {"turned, scaled and moved", turned}};
}

// Every run [begin, end) with begin 0..8 and lengths 0..40 and the whole sheet: each vertex goes
// through the eight-wide, four-wide and one-vertex code in some run.
template <class Check>
void ForEveryRun(int count, Check&& check) {
    for (int begin = 0; begin <= 8; ++begin) {
        for (int length = 0; length <= 40; ++length) check(begin, begin + length);
        check(begin, count);
    }
}

TEST(HairSweepTest, PaintingPassesMatchTheOneVertexTest) {
    const snip::Bounds box = Box(Vector3(0.5f, 0.0f, -1.0f), Vector3(1.0f, 2.0f, 1.5f));
    const Color paint{0.9f, 0.3f, 0.6f, 0.8f};
    for (const Scene& scene : Scenes()) {
        SCOPED_TRACE(scene.what);
        const Sheet sheet = MakeSheet(scene.holder, box, paint.r, 203, 7);
        const HairInsideTest inside(scene.holder, box);
        for (const bool keepAlpha : {false, true}) {
            for (const float red : {paint.r, 0.3f, kNaN}) {
                ForEveryRun(203, [&](int begin, int end) {
                    std::vector<Color> expected = sheet.colours;
                    bool any = false;
                    int32_t delta = 0;
                    for (int i = begin; i < end; ++i) {
                        if (!inside(sheet.positions[i])) continue;
                        Color& c = expected[i];
                        delta += (paint.r == red ? 1 : 0) - (c.r == red ? 1 : 0);
                        const float alpha = c.a;
                        c = paint;
                        if (keepAlpha) c.a = alpha;
                        any = true;
                    }
                    std::vector<Color> got = sheet.colours;
                    const HairPaintPass pass =
                        PaintInside(inside, sheet.positions.data(), got.data(), begin, end, paint, keepAlpha, red);
                    ASSERT_TRUE(SameBits(got, expected)) << begin << ".." << end << " keep alpha " << keepAlpha;
                    ASSERT_EQ(pass.any, any) << begin << ".." << end;
                    ASSERT_EQ(pass.redDelta, delta) << begin << ".." << end << " red " << red;
                });
            }
        }
    }
}

TEST(HairSweepTest, CuttingPassesMatchTheOneVertexTest) {
    const snip::Bounds box = Box(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.5f, 1.0f, 2.0f));
    constexpr float kFloor = 0.01f, kDone = 0.1f;
    for (const Scene& scene : Scenes()) {
        SCOPED_TRACE(scene.what);
        const Sheet sheet = MakeSheet(scene.holder, box, 1.0f, 203, 11);
        const HairInsideTest inside(scene.holder, box);
        for (const float take : {0.0f, 0.1f, 0.35f, -0.2f, 2.0f}) {
            ForEveryRun(203, [&](int begin, int end) {
                std::vector<Color> expected = sheet.colours;
                bool any = false;
                int32_t delta = 0;
                for (int i = begin; i < end; ++i) {
                    if (!inside(sheet.positions[i])) continue;
                    Color& c = expected[i];
                    if (c.a < kFloor) continue;
                    const float to = std::max(0.0f, c.a - take);
                    delta += (to < kDone ? 1 : 0) - (c.a < kDone ? 1 : 0);
                    c.a = to;
                    any = true;
                }
                std::vector<Color> got = sheet.colours;
                const HairCutPass pass =
                    CutInside(inside, sheet.positions.data(), got.data(), begin, end, take, kFloor, kDone);
                ASSERT_TRUE(SameBits(got, expected)) << begin << ".." << end << " take " << take;
                ASSERT_EQ(pass.any, any) << begin << ".." << end;
                ASSERT_EQ(pass.doneDelta, delta) << begin << ".." << end;
            });
        }
        // The inside vertices visited one by one (the after-hair's pass), in order.
        ForEveryRun(203, [&](int begin, int end) {
            std::vector<int32_t> expected, got;
            for (int i = begin; i < end; ++i)
                if (inside(sheet.positions[i])) expected.push_back(i);
            inside.ForEachInside(sheet.positions.data(), begin, end, [&got](int32_t i) { got.push_back(i); });
            ASSERT_EQ(got, expected) << begin << ".." << end;
        });
    }
}

TEST(HairSweepTest, TheColourWriterLeavesTheMeshHoldingTheList) {
    auto mesh = snip::Mesh::Create("hair");
    mesh->SetVertices(std::vector<Vector3>(12));
    std::vector<Color> list(12, Color::White());
    HairColourWriter writer;
    writer.Write(*mesh, list);
    ASSERT_EQ(mesh->colors(), list) << "the first write is whole";

    // A slice changed and marked: the mesh takes it, and its version rises once.
    for (int i = 4; i < 8; ++i) list[i].a = 0.5f;
    writer.Changed(4, 8);
    uint64_t version = mesh->colorsVersion();
    writer.Write(*mesh, list);
    EXPECT_EQ(mesh->colors(), list);
    EXPECT_EQ(mesh->colorsVersion(), version + 1);

    // Nothing changed: nothing to upload again.
    version = mesh->colorsVersion();
    writer.Write(*mesh, list);
    EXPECT_EQ(mesh->colorsVersion(), version);

    // Someone else recoloured the mesh: the next write puts the whole list back.
    mesh->SetColors(std::vector<Color>(12, Color::Red()));
    list[0].r = 0.25f;
    writer.Changed(0, 1);
    writer.Write(*mesh, list);
    EXPECT_EQ(mesh->colors(), list);

    // Every vertex repainted: ChangedAll.
    list.assign(12, Color::Black());
    writer.ChangedAll();
    writer.Write(*mesh, list);
    EXPECT_EQ(mesh->colors(), list);

    // Another mesh (the same list) gets the whole list, then the first one again.
    auto other = snip::Mesh::Create("other");
    other->SetVertices(std::vector<Vector3>(12));
    other->SetColors(std::vector<Color>(12, Color::White()));
    writer.Write(*other, list);
    EXPECT_EQ(other->colors(), list);
    mesh->SetColors(std::vector<Color>(12, Color::White()));
    writer.Write(*mesh, list);
    EXPECT_EQ(mesh->colors(), list);
}

TEST(HairSweepTest, AKeptRedCountFollowsThePassesAndItsRed) {
    const snip::Bounds box = Box(Vector3(0.5f, 0.0f, -1.0f), Vector3(1.0f, 2.0f, 1.5f));
    const snip::Matrix4x4 holder(1.0f);
    Sheet sheet = MakeSheet(holder, box, 0.9f, 120, 3);
    const HairInsideTest inside(holder, box);
    HairRedCount count;
    const auto recount = [&sheet](float red) {
        int32_t n = 0;
        for (const Color& c : sheet.colours) n += c.r == red ? 1 : 0;
        return n;
    };
    const float foam = 0.9f, rinse = 0.2f;
    EXPECT_EQ(count.Get(sheet.colours, foam), recount(foam));
    // Slices painted in turn, the paint switching colour half-way (the rinse after the foam).
    for (int slice = 0; slice < 12; ++slice) {
        const float red = slice < 6 ? foam : rinse;
        const Color paint{red, 0.9f, 1.0f, 1.0f};
        const int begin = (slice * 10) % 120;
        const HairPaintPass pass =
            PaintInside(inside, sheet.positions.data(), sheet.colours.data(), begin, begin + 10, paint, false, red);
        count.Add(red, pass.redDelta);
        ASSERT_EQ(count.Get(sheet.colours, red), recount(red)) << "slice " << slice;
    }
    // A change of the list outside the passes is forgotten and counted again.
    sheet.colours.assign(120, Color{rinse, 0, 0, 1});
    count.Forget();
    EXPECT_EQ(count.Get(sheet.colours, rinse), 120);
    EXPECT_EQ(count.Get(sheet.colours, kNaN), 0) << "no colour's red equals a non-number";
}

}  // namespace
}  // namespace snipwell::test
