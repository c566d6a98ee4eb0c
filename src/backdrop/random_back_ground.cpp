/*
 * Picks a random sprite, and a position and scale within the ranges its type has in the table, in
 * Awake and again at each OnEnable. Update then turns types 0 and 1 on the spot and lets types 2
 * to 5 drift down. Those four are neither placed nor moved unless flagGameScene is set.
 */
#include "backdrop/random_back_ground.h"

#include "platform/data.h"
#include "platform/random.h"
#include "platform/time.h"

namespace {
// Where and how big, by type: x range, y range, scale range; type 2 scales x
// and y apart.
struct Placement { float x0, x1, y0, y1, s0, s1; bool needsGameScene; };
constexpr Placement kPlacements[] = {
    {-1.5f, 1.5f, -2, 4, 2, 3, false},   {-2, 2, -2, 4, 0.5f, 1.5f, false}, {-2.5f, 2.5f, -2, 4, 1, 1.5f, true},
    {-2.5f, 2.5f, 0, 8, 1, 2, true},     {-3, 3, 2, 8, 0.5f, 2, true},      {-3, 3, 2, 8, 1, 2, true},
};
}  // namespace

void RandomBackGround::Load(const sv::Props& p, sv::Loader&) {
  type = p.Int("type", type);
  sprites = p.SpriteList("sprites", sprites);
  speed = p.Float("speed", speed);
  flagGameScene = p.Bool("flagGameScene", flagGameScene);
  keepPixelSize = p.Bool("keepPixelSize", keepPixelSize);
}

void RandomBackGround::Awake() {
  drawer = gameObject().sprite();
  GenerateRandomBG();
}

void RandomBackGround::OnEnable() { GenerateRandomBG(); }

void RandomBackGround::GenerateRandomBG() {
  if (type < 0 || type > 5) return;
  const Placement& pl = kPlacements[type];
  if (pl.needsGameScene && !flagGameScene) return;
  if (sprites.empty()) return;
  int pick = sv::Random::Range(0, static_cast<int>(sprites.size()));
  float x = sv::Random::Range(pl.x0, pl.x1);
  float y = sv::Random::Range(pl.y0, pl.y1);
  sv::GameObject& o = gameObject();
  if (drawer) drawer->sprite = sprites[pick];
  o.SetPosition({x, y, 0});
  if (type == 2) {
    float sx = sv::Random::Range(pl.s0, pl.s1);
    float sy = sv::Random::Range(pl.s0, pl.s1);
    o.localScale = {sx, sy, 1};
  } else {
    float s = sv::Random::Range(pl.s0, pl.s1);
    o.localScale = {s, s, s};
  }
  // Replaces the scale only after it was drawn, so the same number of random draws is taken either
  // way.
  if (keepPixelSize) o.localScale = {1, 1, 1};
}

void RandomBackGround::Update() {
  float dt = sv::Time::deltaTime();
  sv::GameObject& o = gameObject();
  if (type == 0) {
    o.Rotate(1.5f * dt);
  } else if (type == 1) {
    o.Rotate(3 * dt);
  } else if (type >= 2 && type <= 5 && flagGameScene) {
    o.localPosition.y -= speed * dt;
    float h = drawer ? drawer->bounds().y : 0;
    sv::Vec3 p = o.position();
    // Wraps once the top edge is below -8. With h = 4, y = -10.1 becomes 9.9, which puts the
    // bottom edge at 7.9.
    if (p.y + h / 2 < -8) o.SetPosition({p.x, p.y + h + 16, p.z});
  }
}
