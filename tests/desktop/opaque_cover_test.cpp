// When the opaque quads a frame starts with leave no pixel of the drawable
// uncovered, so the renderer may skip clearing it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>
#include "render/opaque_cover.h"

namespace sv::render {
namespace {

constexpr int kW = 540, kH = 960;

struct Quad {
  float x0, y0, x1, y1;  // bottom left, top right, drawable pixels
  bool opaque = true;
  float turn = 0;  // radians about the bottom-left corner
};

QuadBatch Batch(const std::vector<Quad>& quads) {
  QuadBatch b;
  for (const Quad& q : quads) {
    std::array<Vec2, 4> c{Vec2{q.x0, q.y0}, Vec2{q.x1, q.y0}, Vec2{q.x1, q.y1}, Vec2{q.x0, q.y1}};
    if (q.turn != 0)
      for (Vec2& p : c) {
        const float dx = p.x - q.x0, dy = p.y - q.y0;
        p = {q.x0 + dx * std::cos(q.turn) - dy * std::sin(q.turn), q.y0 + dx * std::sin(q.turn) + dy * std::cos(q.turn)};
      }
    b.Add(c, 0, {0, 0, 1, 1}, 0xffffffffu, q.opaque, true);
  }
  return b;
}

TEST(OpaqueCover, OnlyFullWidthUprightOpaqueRowsWithNoGapCount) {
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    bool covers;
  } cases[] = {
      {"one picture larger than the drawable", {{-10, -20, 560, 990}}, true},
      {"two strips overlapping, in either order", {{0, 400, 540, 970}, {0, -5, 540, 460}}, true},
      {"two strips meeting edge to edge", {{0, -5, 540, 409.25f}, {0, 409.25f, 540, 960}}, true},
      {"a hundredth of a pixel between them", {{0, -5, 540, 409.25f}, {0, 409.26f, 540, 960}}, false},
      {"short of the top", {{0, 0, 540, 959.9f}}, false},
      {"short of the bottom", {{0, 0.1f, 540, 960}}, false},
      {"a pixel narrower", {{1, -5, 540, 970}}, false},
      {"turned a little", {{-10, -20, 560, 990, true, 0.01f}}, false},
      {"blended, not opaque", {{-10, -20, 560, 990, false}}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(OpaqueCallsCover(Batch(c.quads), kW, kH), c.covers) << c.what;
}

}  // namespace
}  // namespace sv::render
