/*
 * Turns the input pictures into texture pages and one region per picture. BuildAtlas gets the
 * places from PackRects, allocates pages of the returned extents, then for each placed picture
 * copies the pixels, derives its page coordinates and narrows them to the visible box. The white
 * pixel takes the same path as an extra last entry and ends up in atlas.white. A picture without a
 * place keeps a default, invalid region.
 */
#include "render/atlas.h"

#include <algorithm>
#include "render/atlas_packer.h"

namespace sv::render {
namespace {

// Copies the picture and repeats its outermost pixels into the padding.
void Blit(AtlasPage& page, const SpriteImage& img, int x0, int y0, int padding) {
  // The loops run past the picture on each side and clamp back into it: with width 16 and padding
  // 2, x = -2 and -1 read column 0, while 16 and 17 read column 15.
  for (int y = -padding; y < img.height + padding; ++y) {
    int sy = std::clamp(y, 0, img.height - 1);
    int py = y0 + y;
    if (py < 0 || py >= page.height) continue;
    for (int x = -padding; x < img.width + padding; ++x) {
      int px = x0 + x;
      if (px < 0 || px >= page.width) continue;
      int sx = std::clamp(x, 0, img.width - 1);
      page.rgba[static_cast<size_t>(py) * page.width + px] =
          img.rgba[static_cast<size_t>(sy) * img.width + sx];
    }
  }
}

AtlasRegion RegionOf(const PackPlace& p, int w, int h, const AtlasPage& page) {
  AtlasRegion r;
  r.page = p.page;
  r.x = p.x;
  r.y = p.y;
  r.w = w;
  r.h = h;
  // These are the picture's outer edges, not texel centres: 16 pixels at x = 2 on a page 64 wide
  // span 2/64 to 18/64.
  r.u0 = static_cast<float>(p.x) / page.width;
  r.v0 = static_cast<float>(p.y) / page.height;
  r.u1 = static_cast<float>(p.x + w) / page.width;
  r.v1 = static_cast<float>(p.y + h) / page.height;
  return r;
}

// The box round the pixels with some alpha; all of it when none has.
void Trim(const SpriteImage& img, AtlasRegion& r) {
  // The box starts inside out, so the first visible pixel sets all four sides, and a picture
  // without one is recognised by x0 >= x1.
  int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.rgba[static_cast<size_t>(y) * img.width + x] >> 24) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
  if (x0 >= x1) x0 = y0 = 0, x1 = img.width, y1 = img.height;
  r.trimX0 = x0;
  r.trimY0 = y0;
  r.trimX1 = x1;
  r.trimY1 = y1;
  r.trimmed = x0 > 0 || y0 > 0 || x1 < img.width || y1 < img.height;
  r.trimLeft = static_cast<float>(x0) / img.width;
  r.trimRight = static_cast<float>(x1) / img.width;
  r.trimTop = static_cast<float>(y0) / img.height;
  r.trimBottom = static_cast<float>(y1) / img.height;
  const float du = r.u1 - r.u0, dv = r.v1 - r.v0;
  r.tu0 = r.u0 + du * r.trimLeft;
  r.tu1 = r.u0 + du * r.trimRight;
  r.tv0 = r.v0 + dv * r.trimTop;
  r.tv1 = r.v0 + dv * r.trimBottom;
}

}  // namespace

Atlas BuildAtlas(std::span<const SpriteImage* const> images, int pageSize, int padding) {
  Atlas atlas;
  const SpriteImage whitePixel{"(white)", 1, 1, 1, {0xffffffffu}};

  std::vector<const SpriteImage*> all(images.begin(), images.end());
  // Added last so that the indexes of the input pictures stay the same in all, sizes and
  // packed.places.
  all.push_back(&whitePixel);
  std::vector<PackSize> sizes;
  sizes.reserve(all.size());
  for (const SpriteImage* img : all) {
    // The length check keeps Blit and Trim from reading past rgba. An unusable picture still gets
    // an empty size, which holds its index and is skipped by PackRects.
    bool usable = img && img->width > 0 && img->height > 0 &&
                  img->rgba.size() == static_cast<size_t>(img->width) * img->height;
    sizes.push_back(usable ? PackSize{img->width, img->height} : PackSize{});
  }

  PackResult packed = PackRects(sizes, pageSize, padding);
  for (PackSize extent : packed.pageExtents) {
    AtlasPage page;
    page.width = extent.w;
    page.height = extent.h;
    page.rgba.assign(static_cast<size_t>(extent.w) * extent.h, 0u);
    atlas.pages.push_back(std::move(page));
  }

  atlas.regions.resize(images.size());
  for (size_t i = 0; i < all.size(); ++i) {
    const PackPlace& place = packed.places[i];
    if (place.page < 0) {
      // A nonzero size here means a sound picture too large for a page; zero means it was
      // unusable. Null gaps are passed over silently.
      if (all[i] && sizes[i].w > 0)
        atlas.problems.push_back(all[i]->name + " (" + std::to_string(all[i]->width) + "x" +
                                 std::to_string(all[i]->height) + ") does not fit a " +
                                 std::to_string(pageSize) + " px atlas page");
      else if (all[i] && !all[i]->name.empty())
        atlas.problems.push_back(all[i]->name + " has no pixels");
      continue;
    }
    AtlasPage& page = atlas.pages[static_cast<size_t>(place.page)];
    Blit(page, *all[i], place.x, place.y, padding);
    AtlasRegion region = RegionOf(place, sizes[i].w, sizes[i].h, page);
    // FrameBuilder divides by ppu, so zero or a negative value is replaced.
    region.ppu = all[i]->ppu > 0 ? all[i]->ppu : 16;
    region.opaque = std::all_of(all[i]->rgba.begin(), all[i]->rgba.end(), [](uint32_t px) { return px >> 24 == 255; });
    if (i < images.size()) {
      Trim(*all[i], region);
      atlas.regions[i] = region;
    } else {
      // Sample the middle of the white pixel from every corner.
      region.u0 = region.u1 = (place.x + 0.5f) / page.width;
      region.v0 = region.v1 = (place.y + 0.5f) / page.height;
      atlas.white = region;
    }
  }
  return atlas;
}

}  // namespace sv::render
