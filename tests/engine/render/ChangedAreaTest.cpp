// The changed pixels of a frame as a few boxes: what overlaps is joined, and
// past the limit the cheapest pair is joined, so that every box added stays
// inside one box and no pixel lies in two.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ChangedArea.h"

namespace engine {
namespace {

std::string describe(const ChangedArea& area) {
    std::string text;
    for (size_t i = 0; i < area.size(); ++i) {
        const PixelBox& b = area[i];
        text += "[" + std::to_string(b.x0) + "," + std::to_string(b.y0) + " " +
                std::to_string(b.x1) + "," + std::to_string(b.y1) + "]";
    }
    return text;
}

bool contains(const PixelBox& outer, const PixelBox& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
}

bool overlap(const PixelBox& a, const PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

TEST(ChangedAreaTest, BoxesJoinWhenTheyOverlapOrTooManyAreApart) {
    struct Case {
        const char* name;
        std::vector<PixelBox> added;
        int64_t pixels;
        size_t boxes;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"an empty box adds nothing", {{5, 5, 5, 9}}, 0, 0},
        {"apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, 200, 2},
        {"sharing an edge stays apart", {{0, 0, 10, 10}, {10, 0, 20, 5}}, 150, 2},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 225, 1},
        {"one inside another", {{0, 0, 30, 30}, {5, 5, 10, 10}}, 900, 1},
        // The third overlaps the joined first two only once those are one.
        {"a join reaching a third", {{0, 0, 10, 10}, {40, 0, 50, 10}, {5, 0, 45, 3}}, 500, 1},
        // Five apart: the two nearest (cheapest to join) become one.
        {"past the limit",
         {{0, 0, 10, 10}, {100, 0, 110, 10}, {200, 0, 210, 10}, {300, 0, 310, 10}, {12, 0, 20, 10}},
         20 * 10 + 3 * 100,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedArea area;
        for (const PixelBox& box : c.added)
            area.add(box);
        EXPECT_EQ(area.pixels(), c.pixels) << describe(area);
        EXPECT_EQ(area.size(), c.boxes) << describe(area);
        EXPECT_EQ(area.isEmpty(), c.boxes == 0);
    }
}

// However many are added, each box added lies inside one of the area's and
// none of those overlap: a draw that changed is drawn whole, and once.
TEST(ChangedAreaTest, EveryBoxAddedLiesInOneBoxAndNoneOverlap) {
    for (int seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        ChangedArea area;
        std::vector<PixelBox> added;
        uint32_t state = static_cast<uint32_t>(seed) * 2654435761u;
        auto next = [&](int limit) {
            state = state * 1664525u + 1013904223u;
            return static_cast<int>((state >> 8) % static_cast<uint32_t>(limit));
        };
        for (int i = 0; i < 12; ++i) {
            const int x = next(700), y = next(900);
            added.push_back({x, y, x + 1 + next(120), y + 1 + next(120)});
            area.add(added.back());
        }
        ASSERT_LE(area.size(), ChangedArea::kMaxBoxes);
        for (const PixelBox& box : added) {
            bool inside = false;
            for (size_t i = 0; i < area.size(); ++i)
                inside = inside || contains(area[i], box);
            EXPECT_TRUE(inside) << describe(area);
        }
        for (size_t i = 0; i < area.size(); ++i) {
            for (size_t j = i + 1; j < area.size(); ++j)
                EXPECT_FALSE(overlap(area[i], area[j])) << describe(area);
        }
    }
}

}  // namespace
}  // namespace engine
