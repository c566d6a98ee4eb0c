/*
 * Turns one frame's draw list into a Sight. World sprites are sorted by the first line of the
 * picture table that matches their name; the ship and the shield are set apart, and the rest
 * become things, from which beam glows are then removed. Canvas elements follow, once the topmost
 * cover is known. PictureKinds carries its answers from frame to frame, and its rule numbers index
 * the same table Look reads, so both must be given the same configuration.
 */
#include "autoplay/sight.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/sprite.h"

namespace sv::autoplay {

namespace {
std::string PictureName(SpriteId id) {
  const SpriteImage* img = Sprites::Get(id);
  return img ? img->name : std::string();
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

bool SeenUI::Contains(Vec2 c) const {
  return std::fabs(c.x - center.x) <= size.x * 0.5f && std::fabs(c.y - center.y) <= size.y * 0.5f;
}

int PictureKinds::RuleOf(SpriteId id) {
  if (id < 0) return -1;
  // Ids skipped over while growing also get -2, which stays apart from -1, the remembered answer
  // that no line matches.
  if (static_cast<size_t>(id) >= byId_.size()) byId_.resize(static_cast<size_t>(id) + 1, -2);
  int& rule = byId_[static_cast<size_t>(id)];
  if (rule == -2) {
    rule = -1;
    std::string name = PictureName(id);
    for (size_t i = 0; i < config_.pictures.size() && rule < 0; ++i)
      if (config_.pictures[i].Matches(name)) rule = static_cast<int>(i);
  }
  return rule;
}

int PictureKinds::LookOf(SpriteId id) {
  if (id < 0) return -1;
  if (static_cast<size_t>(id) >= lookById_.size()) lookById_.resize(static_cast<size_t>(id) + 1, -2);
  int& look = lookById_[static_cast<size_t>(id)];
  if (look == -2) {
    std::string name = PictureName(id);
    const std::string& suffix = config_.flashSuffix;
    // The name must be longer than the suffix, so cutting never leaves it empty. Were the suffix
    // "_hit", "boss_hit" would become "boss" and share its number.
    if (!suffix.empty() && name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      name.resize(name.size() - suffix.size());
    auto it = std::find(looks_.begin(), looks_.end(), name);
    // A look is its name's place in looks_, which only grows, so numbers already handed out stay
    // valid.
    look = static_cast<int>(it - looks_.begin());
    if (it == looks_.end()) looks_.push_back(name);
  }
  return look;
}

Sight Look(const DrawList& list, PictureKinds& kinds, const AutoplayConfig& config) {
  Sight s;
  s.camera = list.cameraPos;
  s.orthoSize = list.orthoSize;
  for (const DrawSprite& d : list.sprites) {
    int rule = kinds.RuleOf(d.sprite);
    if (rule < 0) continue;
    const PictureRule& r = config.pictures[static_cast<size_t>(rule)];
    if (r.kind == Kind::Ignore) continue;
    const SpriteImage* img = Sprites::Get(d.sprite);
    Vec2 size = img ? img->worldSize() : Vec2{1, 1};
    // Only what is on the screen is seen (the list holds what is off it too).
    float reach = 0.5f * std::max(std::fabs(size.x * d.scale.x), std::fabs(size.y * d.scale.y));
    // Half the longer side pads both axes: at orthoSize 6, a 1-unit square centred 6.3 above the
    // camera is kept, as 6.3 - 0.5 is within 6.
    if (std::fabs(d.position.x - list.cameraPos.x) - reach > list.orthoSize * Screen::kAspect ||
        std::fabs(d.position.y - list.cameraPos.y) - reach > list.orthoSize)
      continue;
    // Mirrored sprites have a negative scale, hence fabs. A picture 2 units wide with a hitbox
    // share of 0.5 gets half.x = 0.5.
    Seen seen{r.kind, rule, kinds.LookOf(d.sprite), d.position.xy(),
              {std::fabs(size.x * d.scale.x) * r.hitbox.x * 0.5f, std::fabs(size.y * d.scale.y) * r.hitbox.y * 0.5f},
              d.angle, d.color.a};
    if (r.kind == Kind::Ship) {
      // The first ship drawn wins; a further one is dropped and never becomes a danger.
      if (!s.shipSeen) {
        s.shipSeen = true;
        s.ship = seen;
        s.shipFlash = img && img->name != r.names.front();
      }
      continue;
    }
    if (r.kind == Kind::Shield) {
      s.shielded = true;
      continue;
    }
    s.things.push_back(seen);
  }
  // A beam is drawn as a bright core inside a wider glow: the core is what hurts.
  std::vector<bool> glow(s.things.size(), false);
  for (size_t i = 0; i < s.things.size(); ++i)
    for (size_t j = 0; j < s.things.size() && !glow[i]; ++j) {
      const Seen &a = s.things[i], &b = s.things[j];
      // The wider of two matching beams is the glow. Two of equal width both stay, since neither
      // is strictly narrower.
      glow[i] = i != j && a.kind == Kind::Beam && b.kind == Kind::Beam && std::fabs(a.pos.x - b.pos.x) < 0.05f &&
                std::fabs(a.pos.y - b.pos.y) < 0.05f && std::fabs(a.angle - b.angle) < 1 && b.half.x < a.half.x;
    }
  size_t kept = 0;
  for (size_t i = 0; i < s.things.size(); ++i)
    if (!glow[i]) s.things[kept++] = s.things[i];
  s.things.resize(kept);

  // A cover (the advert card) hides what is drawn below its layer.
  int coverLayer = -(1 << 30);
  for (const DrawUI& u : list.ui)
    if (!u.world && u.kind == DrawUI::Image && u.color.a >= config.minAlpha && Listed(config.covers, PictureName(u.sprite)))
      coverLayer = std::max(coverLayer, u.layer), s.covered = true;
  for (const DrawUI& u : list.ui) {
    // Elements on the cover's own layer pass, so the cover itself and its controls can still be
    // matched by the panel rules.
    if (u.world || u.color.a < config.minAlpha || u.layer < coverLayer) continue;
    SeenUI seen;
    seen.isText = u.kind == DrawUI::Text;
    if (seen.isText) {
      if (!u.text || u.text->empty()) continue;
      seen.label = *u.text;
    } else {
      if (u.sprite == kNoSprite) continue;  // a plain coloured rectangle: nothing to read
      seen.label = PictureName(u.sprite);
    }
    seen.center = u.center;
    seen.size = u.size;
    seen.alpha = u.color.a;
    seen.layer = u.layer;
    // Icons that are faded or under a cover were skipped above, so bombs can read low while a
    // cover is up.
    if (!seen.isText && seen.label == config.bombIcon) ++s.bombs;
    s.ui.push_back(std::move(seen));
  }
  return s;
}

}  // namespace sv::autoplay
