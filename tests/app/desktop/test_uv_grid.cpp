// Reading the grid a sheet's vertices lie on from their UVs: whole grids, a shorter last row,
// and lists that are no grid at all.
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/draw_list.h"

namespace snip::desktop {
namespace {

// UVs of `fullRows` rows of `columns` vertices, then `last` more spread over a last row.
std::vector<Vector2> GridUvs(int columns, int fullRows, int last) {
    const int allRows = fullRows + (last > 0 ? 1 : 0);
    std::vector<Vector2> uv;
    for (int r = 0; r < fullRows; ++r)
        for (int c = 0; c < columns; ++c)
            uv.push_back({static_cast<float>(c) / static_cast<float>(columns - 1),
                          static_cast<float>(r) / static_cast<float>(allRows - 1)});
    for (int j = 0; j < last; ++j)
        uv.push_back({last > 1 ? static_cast<float>(j) / static_cast<float>(last - 1) : 0.5f, 1.0f});
    return uv;
}

struct GridCase {
    const char* name;
    std::vector<Vector2> uv;
    int columns, fullRows, allRows;
};

TEST(UvGridTest, ReadsTheGridOrNone) {
    std::vector<Vector2> moved = GridUvs(5, 4, 0);
    moved[7].x += 0.01f;
    std::vector<Vector2> reversed = GridUvs(5, 4, 0);
    std::swap(reversed[1], reversed[6]);
    const GridCase cases[] = {
        {"a whole grid", GridUvs(5, 4, 0), 5, 4, 4},
        {"a shorter last row", GridUvs(5, 4, 3), 5, 4, 5},
        {"one vertex in the last row", GridUvs(6, 3, 1), 6, 3, 4},
        {"a vertex off its place", moved, 0, 0, 0},
        {"two vertices swapped", reversed, 0, 0, 0},
        {"a single row", GridUvs(8, 1, 0), 0, 0, 0},
        {"fewer than four", GridUvs(3, 1, 0), 0, 0, 0},
        {"no UVs", {}, 0, 0, 0},
        {"all at the origin", std::vector<Vector2>(12, Vector2(0, 0)), 0, 0, 0},
    };
    for (const GridCase& c : cases) {
        const UvGrid grid = GridOfUvs(c.uv);
        EXPECT_EQ(grid.columns, c.columns) << c.name;
        EXPECT_EQ(grid.fullRows, c.fullRows) << c.name;
        EXPECT_EQ(grid.allRows, c.allRows) << c.name;
    }
}

}  // namespace
}  // namespace snip::desktop
