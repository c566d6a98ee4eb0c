// Read-only view of one JSON object of scene data, strict about what it reads.
//
// Every accessor takes a default, the field's own value: a missing key gives
// it silently; a value of the wrong type or out of range gives it too, with
// one log line naming the file, the object, the key and what was due. The
// keys asked for are noted, so the loader can tell which keys nothing read
// (a misspelt "maxShotDely" must not pass in silence). An empty name ("")
// reads as no picture, no clip or no template.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json_fwd.hpp>
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/sprite.h"

namespace sv {

using TemplateId = int;
constexpr TemplateId kNoTemplate = -1;

class PropsReport;

class Props {
 public:
  // A view with no file behind it: its problems are logged as scene data's.
  explicit Props(const nlohmann::json* node) : Props(node, nullptr, {}) {}

  bool Has(std::string_view key) const;
  float Float(std::string_view key, float def = 0) const;
  // A number from lo to hi.
  float FloatIn(std::string_view key, float def, float lo, float hi) const;
  int Int(std::string_view key, int def = 0) const;
  bool Bool(std::string_view key, bool def = false) const;
  std::string Str(std::string_view key, std::string_view def = {}) const;
  // [x, y] or [x, y, z]; z is 0 when left out.
  Vec3 Vec(std::string_view key, Vec3 def = {}) const;
  // [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
  Color Rgba(std::string_view key, Color def) const;
  std::vector<int> Ints(std::string_view key, std::vector<int> def = {}) const;
  std::vector<float> Floats(std::string_view key, std::vector<float> def = {}) const;
  std::vector<std::string> Strs(std::string_view key, std::vector<std::string> def = {}) const;
  SpriteId Sprite(std::string_view key, SpriteId def = kNoSprite) const;
  std::vector<SpriteId> SpriteList(std::string_view key, std::vector<SpriteId> def = {}) const;
  ClipId Clip(std::string_view key, ClipId def = kNoClip) const;
  std::vector<ClipId> ClipList(std::string_view key, std::vector<ClipId> def = {}) const;
  TemplateId Template(std::string_view key, TemplateId def = kNoTemplate) const;
  // The object under `key`; an empty view when it is missing (or not an object).
  Props Child(std::string_view key) const;
  // The same, but nothing at all when the key is missing: for optional parts.
  std::optional<Props> Section(std::string_view key) const;
  // The raw value under `key` (noted as read), for values of more than one shape.
  const nlohmann::json* Raw(std::string_view key) const;
  // Logs that the value under `key` should have been `expected`, and what
  // came of it.
  void Wrong(std::string_view key, std::string_view expected, std::string_view outcome = "the default stays") const;
  const nlohmann::json* node() const { return node_; }

  // For the engine's readers: a view whose problems and read keys go to
  // `report`; keys are named in messages after `path` ("sprite.layer",
  // "components.Enemy.speed").
  Props(const nlohmann::json* node, PropsReport* report, std::string path);
  PropsReport* report() const { return report_; }

 private:
  const nlohmann::json* Field(std::string_view key) const;
  std::string KeyName(std::string_view key) const;

  const nlohmann::json* node_;
  PropsReport* report_;
  std::string path_;
};

}  // namespace sv
