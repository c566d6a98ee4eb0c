// The GLES2 sprite batcher: the atlas pages as textures, one shader, one
// streamed vertex buffer, and a frame drawn in as few calls as the pages
// allow, inside the letterboxed 9:16 view with black bars round it.
#pragma once
#include <string>
#include <vector>
#include "platform/world.h"
#include "render/atlas.h"
#include "render/backdrop_overlay.h"
#include "render/frame_builder.h"
#include "render/gl_functions.h"
#include "render/pixel_font.h"
#include "render/quad_batch.h"
#include "render/registry_atlas.h"
#include "render/view_mapping.h"

namespace sv::render {

struct FrameStats {
  int drawCalls = 0;
  int quads = 0;
  int opaqueQuads = 0;  // drawn with blending off
  int plainCalls = 0, untintedCalls = 0;  // drawn by the two programs without a tint
  int mixedQuads = 0;  // the backdrop under the first translucent picture, mixed with it (no blending)
  int firstDraws = 0;  // programs drawn with for the first time (a software rasterizer compiled them now)
  bool cleared = true;  // false: the opaque quads covered the drawable, so it was not cleared first
};

class SpriteRenderer {
 public:
  // Fast path on: pages stored B,G,R,A where the GL takes that, and the
  // opaque calls' texels at full precision. The same texels and the same
  // pixels, which Mesa's software rasterizer (llvmpipe) then draws on its
  // scanline path: the backdrop at a fraction of the cost. Off: R,G,B,A
  // pages and lowp texels everywhere (for comparisons).
  explicit SpriteRenderer(const Gl& gl, bool fastPath = true) : gl_(gl), fastPath_(fastPath) {}
  // Frees the GL objects: the context must still be current.
  ~SpriteRenderer();
  SpriteRenderer(const SpriteRenderer&) = delete;
  SpriteRenderer& operator=(const SpriteRenderer&) = delete;

  // Shaders and buffers; false with the reason in `error`.
  bool Init(std::string* error);
  // Packs every picture of sv::Sprites (the font's glyphs too) and uploads
  // the pages. Drawing repacks by itself when the number of pictures changes;
  // once Sprites::ReleasePixels has let go of the pixels uploaded, pictures
  // added later are packed onto further pages instead.
  void LoadSprites();
  // Uses a prepared atlas instead, regions indexed by SpriteId.
  void SetAtlas(Atlas atlas, PixelFont font);

  void Draw(const DrawList& list, int drawableW, int drawableH);
  // Off: every quad drawn whole and blended, the backdrop too, over a clear
  // drawable (for comparisons).
  void SetShortcuts(bool on) { builder_.shortcuts = on; }
  // The pages are stored B,G,R,A.
  bool bgraPages() const { return bgraPages_; }

  const FrameStats& lastFrame() const { return stats_; }
  PixelRect view() const { return view_; }
  int pageCount() const { return static_cast<int>(textures_.size()); }
  int pageSize() const { return pageSize_; }

 private:
  void UploadPages();
  void FreePages();
  bool MixedProgramReady();
  void Use(GLuint program);

  const Gl& gl_;
  const bool fastPath_;
  GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  GLint pixelsToClip_ = -1;
  GLuint plainProgram_ = 0;  // the opaque calls: untinted, unblended
  GLint plainPixelsToClip_ = -1;
  GLuint untintedProgram_ = 0;  // blended calls with a white tint: only its alpha, a uniform
  GLint untintedPixelsToClip_ = -1, untintedAlpha_ = -1;
  // The backdrop with the first translucent picture over it, unblended. Made
  // when first wanted, some frames in: the frames before that have the start's
  // other work to do, and a program costs memory from when it is linked.
  GLuint mixedProgram_ = 0;
  bool mixedFailed_ = false;
  std::vector<GLuint> drawnWith_;  // programs drawn with so far
  GLint mixedPixelsToClip_ = -1, mixedTint_ = -1;
  GLuint backdropBuffer_ = 0, mixedBuffer_ = 0;  // that frame's cut backdrop and mixed quads
  BackdropOverlay overlay_;
  // Frames drawn so far, counted up to the few that matter: a software
  // rasterizer compiles a program's code when it first draws with it, so the
  // first frame draws everything with the tinted program alone (the same
  // bytes) and the cheaper ones join on the frames after it.
  int framesDrawn_ = 0;
  static constexpr int kMixFrom = 8;  // frames drawn before the mixed program joins
  int pageSize_ = kAtlasPageSize;
  bool bgraPages_ = false, es_ = true;
  std::vector<GLuint> textures_;
  Atlas atlas_;
  PixelFont font_;
  RegistryAtlas registry_;
  FrameBuilder builder_;
  QuadBatch batch_;
  PixelRect view_;
  FrameStats stats_;
};

}  // namespace sv::render
