#include "render/sprite_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include "platform/camera.h"
#include "platform/log.h"
#include "render/opaque_cover.h"
#include "render/shader_program.h"

namespace sv::render {
namespace {
constexpr GLenum kGlBgra = 0x80E1;  // GL_BGRA, GL_BGRA_EXT on GL ES
}  // namespace

SpriteRenderer::~SpriteRenderer() {
  FreePages();
  if (vertexBuffer_) gl_.DeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) gl_.DeleteBuffers(1, &indexBuffer_);
  if (program_) gl_.DeleteProgram(program_);
  if (plainProgram_) gl_.DeleteProgram(plainProgram_);
  if (untintedProgram_) gl_.DeleteProgram(untintedProgram_);
  if (mixedProgram_) gl_.DeleteProgram(mixedProgram_);
  if (backdropBuffer_) gl_.DeleteBuffers(1, &backdropBuffer_);
  if (mixedBuffer_) gl_.DeleteBuffers(1, &mixedBuffer_);
}

bool SpriteRenderer::Init(std::string* error) {
  // The tinted, blended quads keep lowp texels: llvmpipe's scanline path,
  // which full precision would let them onto, blends them to other bytes.
  program_ = BuildSpriteProgram(gl_, error, SpriteShader::Tinted, false);
  if (!program_) return false;
  pixelsToClip_ = gl_.GetUniformLocation(program_, "uPixelsToClip");
  gl_.UseProgram(program_);
  gl_.Uniform1i(gl_.GetUniformLocation(program_, "uPage"), 0);
  plainProgram_ = BuildSpriteProgram(gl_, error, SpriteShader::Plain, fastPath_);
  if (!plainProgram_) return false;
  plainPixelsToClip_ = gl_.GetUniformLocation(plainProgram_, "uPixelsToClip");
  gl_.UseProgram(plainProgram_);
  gl_.Uniform1i(gl_.GetUniformLocation(plainProgram_, "uPage"), 0);
  // Blended, lowp as the tinted ones: texels times a white tint are the
  // texels themselves but for the alpha, so these give the same bytes with
  // less to carry.
  untintedProgram_ = BuildSpriteProgram(gl_, error, SpriteShader::Faded, false);
  if (!untintedProgram_) return false;
  untintedPixelsToClip_ = gl_.GetUniformLocation(untintedProgram_, "uPixelsToClip");
  untintedAlpha_ = gl_.GetUniformLocation(untintedProgram_, "uAlpha");
  gl_.UseProgram(untintedProgram_);
  gl_.Uniform1i(gl_.GetUniformLocation(untintedProgram_, "uPage"), 0);

  // Desktop GL has taken B,G,R,A pixels since 1.2; GL ES with an extension.
  const auto* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
  const auto* extensions = reinterpret_cast<const char*>(gl_.GetString(GL_EXTENSIONS));
  es_ = !version || std::strncmp(version, "OpenGL ES", 9) == 0;
  bgraPages_ = fastPath_ && (!es_ || (extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888")));

  GLint maxTexture = 0;
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  if (maxTexture > 0) pageSize_ = std::min(kAtlasPageSize, static_cast<int>(maxTexture));

  // Every call starts its vertices at 0, so one fixed index pattern serves all.
  std::vector<GLushort> indices;
  indices.reserve(QuadBatch::kMaxQuadsPerCall * 6);
  for (int q = 0; q < QuadBatch::kMaxQuadsPerCall; ++q) {
    auto b = static_cast<GLushort>(q * 4);
    for (GLushort k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(b + k));
  }
  gl_.GenBuffers(1, &indexBuffer_);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
  gl_.GenBuffers(1, &vertexBuffer_);
  gl_.GenBuffers(1, &backdropBuffer_);
  gl_.GenBuffers(1, &mixedBuffer_);
  return true;
}

void SpriteRenderer::LoadSprites() {
  if (registry_.Load(atlas_, font_, pageSize_)) FreePages();
  UploadPages();
}

void SpriteRenderer::SetAtlas(Atlas atlas, PixelFont font) {
  atlas_ = std::move(atlas);
  font_ = std::move(font);
  registry_.fromRegistry = false;
  FreePages();
  UploadPages();
}

// Uploads the pages that have no texture yet.
void SpriteRenderer::UploadPages() {
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.ActiveTexture(GL_TEXTURE0);
  for (size_t i = textures_.size(); i < atlas_.pages.size(); ++i) {
    AtlasPage& page = atlas_.pages[i];
    GLuint tex = 0;
    gl_.GenTextures(1, &tex);
    gl_.BindTexture(GL_TEXTURE_2D, tex);
    // Pixel art: nearest texels, never wrapped or blended with a neighbour.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (bgraPages_) {
      // llvmpipe samples only B,G,R,A textures on its scanline path.
      for (uint32_t& px : page.rgba) px = (px & 0xff00ff00u) | (px >> 16 & 0xffu) | (px & 0xffu) << 16;
      gl_.TexImage2D(GL_TEXTURE_2D, 0, es_ ? kGlBgra : GL_RGBA, page.width, page.height, 0, kGlBgra,
                     GL_UNSIGNED_BYTE, page.rgba.data());
    } else {
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page.width, page.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     page.rgba.data());
    }
    textures_.push_back(tex);
    // The GPU has its copy; a full page is 16 MB we need not keep.
    page.rgba.clear();
    page.rgba.shrink_to_fit();
  }
}

bool SpriteRenderer::MixedProgramReady() {
  if (mixedProgram_ || mixedFailed_) return mixedProgram_ != 0;
  std::string error;
  // Opaque, so at full precision, as the backdrop's own calls.
  mixedProgram_ = BuildSpriteProgram(gl_, &error, SpriteShader::Mixed, true);
  if (!mixedProgram_) {
    mixedFailed_ = true;
    Log::Line("Renderer: the backdrop is drawn without mixing pictures into it: " + error);
    return false;
  }
  mixedPixelsToClip_ = gl_.GetUniformLocation(mixedProgram_, "uPixelsToClip");
  mixedTint_ = gl_.GetUniformLocation(mixedProgram_, "uTint");
  gl_.UseProgram(mixedProgram_);
  gl_.Uniform1i(gl_.GetUniformLocation(mixedProgram_, "uPage"), 0);
  return true;
}

void SpriteRenderer::Use(GLuint program) {
  gl_.UseProgram(program);
  if (std::find(drawnWith_.begin(), drawnWith_.end(), program) == drawnWith_.end()) {
    drawnWith_.push_back(program);
    ++stats_.firstDraws;
  }
}

void SpriteRenderer::FreePages() {
  if (!textures_.empty())
    gl_.DeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  textures_.clear();
}

void SpriteRenderer::Draw(const DrawList& list, int drawableW, int drawableH) {
  stats_ = {};
  if (registry_.Stale()) LoadSprites();
  view_ = FitAspect(drawableW, drawableH, Screen::kAspect);

  gl_.Viewport(0, 0, drawableW, drawableH);
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  builder_.Build(list, atlas_, font_, view_, batch_);
  const bool bars = view_.x > 0 || view_.y > 0 || view_.w < drawableW || view_.h < drawableH;
  // Where the opaque backdrop overwrites every pixel, the clear would show
  // nowhere: a software rasterizer fills the whole drawable for it.
  stats_.cleared = !builder_.shortcuts || bars || !OpaqueCallsCover(batch_, drawableW, drawableH);
  if (stats_.cleared) {
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
  }
  if (batch_.quadCount() == 0) return;

  // Whatever reaches past the view (ships entering from the sides) stays out
  // of the bars. With no bars the drawable's edge does it, and a software
  // rasterizer keeps its fast path for opaque tiles.
  if (bars) {
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(view_.x, view_.y, view_.w, view_.h);
  }
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const bool usePlain = framesDrawn_ >= 1, useUntinted = framesDrawn_ >= 2, useMixed = framesDrawn_ >= kMixFrom;
  if (framesDrawn_ < kMixFrom) ++framesDrawn_;
  // Only over a backdrop that covers the drawable: the mix has nothing else to read.
  const bool mixing = useMixed && fastPath_ && builder_.shortcuts && !stats_.cleared &&
                      MergeFirstOverlay(batch_, overlay_) &&
                      overlay_.page >= 0 && static_cast<size_t>(overlay_.page) < textures_.size() &&
                      MixedProgramReady();
  const std::pair<GLuint, GLint> toClip[] = {{plainProgram_, plainPixelsToClip_},
                                             {untintedProgram_, untintedPixelsToClip_},
                                             {mixedProgram_, mixedPixelsToClip_},
                                             {program_, pixelsToClip_}};
  for (auto [program, at] : toClip) {
    if (!program) continue;
    gl_.UseProgram(program);
    gl_.Uniform4f(at, 2.0f / drawableW, 2.0f / drawableH, -1, -1);
  }
  GLuint inUse = 0;  // none through Use yet this frame
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  gl_.EnableVertexAttribArray(kAttribPosition);
  gl_.EnableVertexAttribArray(kAttribTexCoord);
  gl_.ActiveTexture(GL_TEXTURE0);

  size_t firstCall = 0;
  int skipQuads = 0;  // of the first call drawn from the batch
  if (mixing) {
    // The backdrop around the overlay, then under it mixed with it: both opaque.
    gl_.Disable(GL_BLEND);
    gl_.DisableVertexAttribArray(kAttribColor);  // neither program reads a colour
    gl_.BindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(overlay_.page)]);
    if (overlay_.backdropQuads() > 0) {
      Use(plainProgram_);
      gl_.BindBuffer(GL_ARRAY_BUFFER, backdropBuffer_);
      gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay_.backdrop.size() * sizeof(Vertex)),
                     overlay_.backdrop.data(), GL_STREAM_DRAW);
      gl_.VertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
      gl_.VertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
      gl_.DrawElements(GL_TRIANGLES, overlay_.backdropQuads() * 6, GL_UNSIGNED_SHORT, nullptr);
      ++stats_.drawCalls;
      ++stats_.plainCalls;
      stats_.quads += overlay_.backdropQuads();
      stats_.opaqueQuads += overlay_.backdropQuads();
    }
    Use(mixedProgram_);
    const uint32_t t = overlay_.tint;
    gl_.Uniform4f(mixedTint_, static_cast<float>(t & 0xffu) / 255.0f, static_cast<float>(t >> 8 & 0xffu) / 255.0f,
                  static_cast<float>(t >> 16 & 0xffu) / 255.0f, static_cast<float>(t >> 24) / 255.0f);
    gl_.BindBuffer(GL_ARRAY_BUFFER, mixedBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay_.mixed.size() * sizeof(MixVertex)),
                   overlay_.mixed.data(), GL_STREAM_DRAW);
    gl_.EnableVertexAttribArray(kAttribOverCoord);
    gl_.VertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(MixVertex),
                            reinterpret_cast<const void*>(offsetof(MixVertex, x)));
    gl_.VertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(MixVertex),
                            reinterpret_cast<const void*>(offsetof(MixVertex, u)));
    gl_.VertexAttribPointer(kAttribOverCoord, 2, GL_FLOAT, GL_FALSE, sizeof(MixVertex),
                            reinterpret_cast<const void*>(offsetof(MixVertex, ou)));
    gl_.DrawElements(GL_TRIANGLES, overlay_.mixedQuads() * 6, GL_UNSIGNED_SHORT, nullptr);
    gl_.DisableVertexAttribArray(kAttribOverCoord);
    ++stats_.drawCalls;
    stats_.quads += overlay_.mixedQuads();
    stats_.opaqueQuads += overlay_.mixedQuads();
    stats_.mixedQuads += overlay_.mixedQuads();
    inUse = mixedProgram_;
    firstCall = static_cast<size_t>(overlay_.call);
    skipQuads = 1;
  }

  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices().size() * sizeof(Vertex)),
                 batch_.vertices().data(), GL_STREAM_DRAW);
  gl_.EnableVertexAttribArray(kAttribColor);
  int blending = mixing ? 0 : -1;  // -1: not set yet
  int alpha = -1;  // the untinted program's

  for (size_t i = firstCall; i < batch_.calls().size(); ++i) {
    const DrawCall& call = batch_.calls()[i];
    const int firstQuad = call.firstQuad + skipQuads, quadCount = call.quadCount - skipQuads;
    skipQuads = 0;
    if (quadCount <= 0) continue;
    if (call.page < 0 || static_cast<size_t>(call.page) >= textures_.size()) continue;
    // Opaque calls overwrite, untinted: a software rasterizer then neither
    // reads what is under them nor carries a colour to every pixel.
    if (int want = call.opaque ? 0 : 1; want != blending) {
      if (want) gl_.Enable(GL_BLEND);
      else gl_.Disable(GL_BLEND);
      blending = want;
    }
    const GLuint program = call.opaque && usePlain ? plainProgram_
                           : call.untinted && !call.opaque && useUntinted ? untintedProgram_
                                                                           : program_;
    if (program != inUse) {
      Use(program);
      inUse = program;
    }
    if (program == untintedProgram_ && call.alpha != alpha) {
      // The same float the vertex colour's byte becomes: c / 255.
      gl_.Uniform1f(untintedAlpha_, static_cast<float>(call.alpha) / 255.0f);
      alpha = call.alpha;
    }
    gl_.BindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(call.page)]);
    auto base = static_cast<size_t>(firstQuad) * 4 * sizeof(Vertex);
    auto at = [base](size_t field) { return reinterpret_cast<const void*>(base + field); };
    gl_.VertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    gl_.VertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    gl_.VertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            at(offsetof(Vertex, rgba)));
    gl_.DrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    stats_.quads += quadCount;
    if (call.opaque) stats_.opaqueQuads += quadCount;
    stats_.plainCalls += program == plainProgram_;
    stats_.untintedCalls += program == untintedProgram_;
  }
}

}  // namespace sv::render
