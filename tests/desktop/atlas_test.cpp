// Packing pictures onto atlas pages: nothing overlaps, padding holds the
// picture's own edge pixels, and what cannot fit is reported.
#include <gtest/gtest.h>

#include <random>
#include "render/atlas.h"
#include "render/atlas_packer.h"
#include "render_fixtures.h"

namespace sv::render {
namespace {

using test::Numbered;
using test::Rgba;
using test::Solid;

// Each rect is grown by pad on all four sides, and two rects clash only on the same page with both
// axes overlapping. The comparisons are strict, so padded borders may touch: with pad 2, a 10 wide
// rect at x 2 ends at 14, and a neighbour at x 16 starts its padding at 14 and passes.
bool PaddedOverlap(PackPlace a, PackSize sa, PackPlace b, PackSize sb, int pad) {
  return a.page == b.page && a.x - pad < b.x + sb.w + pad && b.x - pad < a.x + sa.w + pad &&
         a.y - pad < b.y + sb.h + pad && b.y - pad < a.y + sa.h + pad;
}

TEST(AtlasPacker, ManyRectsSpreadOverPagesWithoutOverlapOrLeavingThePage) {
  std::mt19937 rng(7);
  // The longest side with its padding is 60 + 2*2 = 64, well inside a 256 page, so no rect has an
  // excuse for being left out.
  std::uniform_int_distribution<int> side(1, 60);
  std::vector<PackSize> sizes(300);
  for (PackSize& s : sizes) s = {side(rng), side(rng)};
  const int page = 256, pad = 2;

  PackResult r = PackRects(sizes, page, pad);

  ASSERT_GT(r.pageExtents.size(), 1u) << "the fixture is meant to overflow one page";
  for (size_t i = 0; i < sizes.size(); ++i) {
    const PackPlace& p = r.places[i];
    // An assert rather than an expect, because the page number indexes pageExtents next and -1
    // would turn into a huge index.
    ASSERT_GE(p.page, 0) << "rect " << i;
    const PackSize ext = r.pageExtents[static_cast<size_t>(p.page)];
    EXPECT_GE(p.x - pad, 0);
    EXPECT_GE(p.y - pad, 0);
    EXPECT_LE(p.x + sizes[i].w + pad, ext.w) << "rect " << i << " outside its page's extent";
    EXPECT_LE(p.y + sizes[i].h + pad, ext.h);
    // The overlap test is symmetric, so comparing with the earlier rects alone covers each pair
    // once.
    for (size_t j = 0; j < i; ++j)
      ASSERT_FALSE(PaddedOverlap(p, sizes[i], r.places[j], sizes[j], pad)) << i << " overlaps " << j;
  }
  // Each page is just as large as what it holds: something reaches its right
  // and its bottom edge.
  for (size_t pg = 0; pg < r.pageExtents.size(); ++pg) {
    const PackSize ext = r.pageExtents[pg];
    EXPECT_LE(ext.w, page);
    EXPECT_LE(ext.h, page);
    bool right = false, bottom = false;
    for (size_t i = 0; i < sizes.size(); ++i) {
      if (r.places[i].page != static_cast<int>(pg)) continue;
      // No rect may pass the extent, as checked above, so one that meets it exactly proves the
      // extent is tight. The right and bottom edges may be reached by different rects.
      right = right || r.places[i].x + sizes[i].w + pad == ext.w;
      bottom = bottom || r.places[i].y + sizes[i].h + pad == ext.h;
    }
    EXPECT_TRUE(right && bottom) << "page " << pg << " (" << ext.w << "x" << ext.h << ") is larger than its content";
  }
}

TEST(AtlasPacker, SmallSetStaysOnOneTrimmedPage) {
  // With padding these are 14x14, 24x9 and 7x34: 45 wide in a row or 57 high in a stack, so the
  // bound of 64 holds for either arrangement.
  std::vector<PackSize> sizes{{10, 10}, {20, 5}, {3, 30}};
  PackResult r = PackRects(sizes, 2048, 2);
  ASSERT_EQ(r.pageExtents.size(), 1u);
  EXPECT_LE(r.pageExtents[0].w, 64);
  EXPECT_LE(r.pageExtents[0].h, 64);
}

TEST(AtlasPacker, EmptyAndOversizedRectsAreLeftOutWhileTheRestIsPlaced) {
  // Places keep the order of the input, so each index below refers to this list, including the
  // entries left out with page -1.
  std::vector<PackSize> sizes{{0, 5}, {10, 10}, {61, 4}, {60, 60}, {5, -1}};
  PackResult r = PackRects(sizes, 64, 2);
  EXPECT_EQ(r.places[0].page, -1);
  EXPECT_EQ(r.places[2].page, -1) << "61 + 2*2 padding exceeds a 64 px page";
  EXPECT_GE(r.places[3].page, 0) << "60 + 2*2 fills a page exactly";
  EXPECT_GE(r.places[1].page, 0);
  EXPECT_NE(r.places[1].page, r.places[3].page) << "the full page has no room left";
  EXPECT_EQ(r.places[4].page, -1);
}

TEST(Atlas, CopiesPixelsExactlyAndExtrudesEdgesIntoThePadding) {
  SpriteImage a = Numbered("a", 5, 3), b = Numbered("b", 4, 6);
  const SpriteImage* images[] = {&a, &b};
  const int pad = 2;
  Atlas atlas = BuildAtlas(images, 64, pad);

  ASSERT_TRUE(atlas.problems.empty());
  for (size_t k = 0; k < 2; ++k) {
    const SpriteImage& img = *images[k];
    const AtlasRegion& r = atlas.regions[k];
    ASSERT_TRUE(r.valid());
    const AtlasPage& page = atlas.pages[static_cast<size_t>(r.page)];
    EXPECT_EQ(r.w, img.width);
    EXPECT_EQ(r.h, img.height);
    // Texture coordinates are fractions of the page that fall on the region's outer pixel borders,
    // with no inset.
    EXPECT_FLOAT_EQ(r.u0 * page.width, r.x);
    EXPECT_FLOAT_EQ(r.v0 * page.height, r.y);
    EXPECT_FLOAT_EQ(r.u1 * page.width, r.x + r.w);
    EXPECT_FLOAT_EQ(r.v1 * page.height, r.y + r.h);
    for (int y = -pad; y < img.height + pad; ++y)
      for (int x = -pad; x < img.width + pad; ++x) {
        // Clamping names the edge pixel a padding position must repeat: for the 5 wide picture x
        // -2 reads column 0 and x 6 reads column 4. The padding's corners repeat the picture's
        // corner pixels.
        int sx = std::clamp(x, 0, img.width - 1), sy = std::clamp(y, 0, img.height - 1);
        ASSERT_EQ(page.rgba[static_cast<size_t>(r.y + y) * page.width + r.x + x],
                  img.rgba[static_cast<size_t>(sy) * img.width + sx])
            << img.name << " at " << x << "," << y;
      }
  }
}

TEST(Atlas, WhitePixelSamplesWhiteFromEveryCorner) {
  SpriteImage a = Solid("a", 8, 8, Rgba(10, 20, 30));
  const SpriteImage* images[] = {&a};
  Atlas atlas = BuildAtlas(images, 64, 2);
  ASSERT_TRUE(atlas.white.valid());
  const AtlasPage& page = atlas.pages[static_cast<size_t>(atlas.white.page)];
  for (float u : {atlas.white.u0, atlas.white.u1})
    for (float v : {atlas.white.v0, atlas.white.v1}) {
      // Truncation picks the pixel holding the coordinate. The only picture is dark, so a corner
      // that strayed onto it would fail.
      int x = static_cast<int>(u * page.width), y = static_cast<int>(v * page.height);
      EXPECT_EQ(page.rgba[static_cast<size_t>(y) * page.width + x], Rgba(255, 255, 255));
    }
}

TEST(Atlas, PicturesThatCannotBePlacedAreReportedByNameAndTheRestStillLoads) {
  SpriteImage big = Solid("huge_boss", 100, 10, Rgba(1, 2, 3));
  SpriteImage broken = Solid("broken", 4, 4, Rgba(1, 2, 3));
  broken.rgba.resize(3);  // fewer pixels than its size says
  SpriteImage fine = Solid("fine", 8, 8, Rgba(1, 2, 3));
  const SpriteImage* images[] = {&big, nullptr, &broken, &fine};
  Atlas atlas = BuildAtlas(images, 64, 2);

  // Every input keeps its slot, even a null one, so a region can be looked up by the picture's own
  // index.
  ASSERT_EQ(atlas.regions.size(), 4u);
  EXPECT_FALSE(atlas.regions[0].valid());
  EXPECT_FALSE(atlas.regions[1].valid());
  EXPECT_FALSE(atlas.regions[2].valid());
  EXPECT_TRUE(atlas.regions[3].valid());
  // Three inputs have no region but only two are reported: the null entry is skipped silently.
  // Problems follow input order.
  ASSERT_EQ(atlas.problems.size(), 2u);
  EXPECT_NE(atlas.problems[0].find("huge_boss"), std::string::npos);
  EXPECT_NE(atlas.problems[1].find("broken"), std::string::npos);
}

TEST(Atlas, OverflowOpensFurtherPagesEachHoldingItsPictures) {
  std::vector<SpriteImage> imgs;
  for (int i = 0; i < 5; ++i) {
    std::string name = "p";  // appended, not "p" + ...: g++ 12 warns falsely on that
    name += std::to_string(i);
    // The red value, 0, 40, 80, 120 or 160, tells which picture a page pixel came from.
    imgs.push_back(Solid(name, 40, 40, Rgba(uint8_t(i * 40), 0, 0)));
  }
  std::vector<const SpriteImage*> ptrs;
  // Pointers are taken only once the vector has stopped growing, since a push_back may move its
  // elements and leave earlier pointers dangling.
  for (auto& i : imgs) ptrs.push_back(&i);
  Atlas atlas = BuildAtlas(ptrs, 64, 2);

  EXPECT_EQ(atlas.pages.size(), 5u) << "one 44 px padded picture per 64 px page, the white pixel beside one";
  for (size_t i = 0; i < imgs.size(); ++i) {
    const AtlasRegion& r = atlas.regions[i];
    ASSERT_TRUE(r.valid());
    const AtlasPage& page = atlas.pages[static_cast<size_t>(r.page)];
    // Offset 20 is well inside the 40 px picture, so this reads the picture itself and not its
    // padding; being one colour, any of its pixels can stand for it.
    EXPECT_EQ(page.rgba[static_cast<size_t>(r.y + 20) * page.width + r.x + 20], imgs[i].rgba[0]);
  }
}

}  // namespace
}  // namespace sv::render
