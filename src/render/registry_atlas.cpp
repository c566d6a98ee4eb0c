/*
 * Packs the registry's pictures into the atlas, all of them or just those added since the last
 * load once an earlier one's pixels are released, then rebuilds the font.
 */
#include "render/registry_atlas.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include "platform/log.h"

namespace sv::render {
namespace {

Atlas Pack(SpriteId from, SpriteId to, int pageSize) {
  std::vector<const SpriteImage*> images;
  images.reserve(static_cast<size_t>(std::max(to - from, 0)));
  for (SpriteId id = from; id < to; ++id) images.push_back(Sprites::Get(id));
  Atlas atlas = BuildAtlas(images, pageSize);
  for (const std::string& p : atlas.problems) Log::Line("Renderer: " + p);
  return atlas;
}

}  // namespace

bool RegistryAtlas::Load(Atlas& atlas, PixelFont& font, int pageSize) {
  const int count = Sprites::count();
  bool released = false;
  if (fromRegistry && count > registryCount)
    for (SpriteId id = 0; id < registryCount && !released; ++id) released = Sprites::PixelsReleased(id);
  const bool anew = !released;
  if (anew) {
    atlas = Pack(0, count, pageSize);
  } else {
    // The pictures packed already stay where they are (their pixels may be
    // gone); the new ones go onto pages of their own.
    Atlas more = Pack(registryCount, count, pageSize);
    // Read before the new pages are appended: with 3 old pages, a new region on page 1 moves to
    // page 4.
    const int firstPage = static_cast<int>(atlas.pages.size());
    atlas.regions.resize(static_cast<size_t>(registryCount));
    for (AtlasRegion r : more.regions) {
      // A region that isn't valid keeps its page but is still appended, so the regions after it
      // stay in step with their sprite ids.
      if (r.valid()) r.page += firstPage;
      atlas.regions.push_back(r);
    }
    for (AtlasPage& page : more.pages) atlas.pages.push_back(std::move(page));
  }
  font = PixelFont::FromSprites();
  fromRegistry = true;
  registryCount = count;
  return anew;
}

}  // namespace sv::render
