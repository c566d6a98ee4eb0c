#include "scenes/state_hash.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/global_data.h"
#include "director/game_manager.h"
#include "enemies/enemy.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "player/player.h"

namespace {

// A float's bits (the browser build's library has no std::bit_cast yet).
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
uint64_t DoubleBits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

// FNV-1a over bytes: every step is a one-to-one map of the running value, so
// a single changed byte always changes the result.
class Fnv {
 public:
  void Bytes(std::string_view b) {
    for (unsigned char c : b) h_ = (h_ ^ c) * 0x100000001b3ULL;
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned char>(v >> (8 * i)));
  }
  void U32(uint32_t v) { U64(v); }
  void Int(int v) { U32(static_cast<uint32_t>(v)); }
  void Float(float f) { U32(FloatBits(f)); }
  void Text(std::string_view s) {
    U64(s.size());  // the length keeps "ab"+"c" apart from "a"+"bc"
    Bytes(s);
  }
  uint64_t value() const { return h_; }

 private:
  void Byte(unsigned char c) { h_ = (h_ ^ c) * 0x100000001b3ULL; }
  uint64_t h_ = 0xcbf29ce484222325ULL;
};

// What one active object adds, in a form that sorts without its address.
struct ObjectRecord {
  std::string name, tag, text, picture;  // its picture by name: ids follow what was loaded
  std::vector<uint32_t> bits;  // its transform, body, drawing and an enemy's state, bit for bit

  // (The browser build's library cannot default <=> over strings yet.)
  bool operator<(const ObjectRecord& o) const {
    return std::tie(name, tag, text, picture, bits) < std::tie(o.name, o.tag, o.text, o.picture, o.bits);
  }
};

void AddColor(std::vector<uint32_t>& b, sv::Color c) {
  for (float f : {c.r, c.g, c.b, c.a}) b.push_back(FloatBits(f));
}

// An enemy's own counters: its health, its fire clock, where it stands in
// its patterns and moves.
void AddEnemy(std::vector<uint32_t>& b, const Enemy& e) {
  for (float f : {e.health, e.speed, e.curShotDelay, e.laserYellowDelay}) b.push_back(FloatBits(f));
  for (int i : {e.patternIndex, e.curPatternCount, e.bossMoveStep, e.type, e.flagDestroy ? 1 : 0, e.laserToggle ? 1 : 0})
    b.push_back(static_cast<uint32_t>(i));
}

std::vector<ObjectRecord> ActiveObjects() {
  std::vector<ObjectRecord> records;
  for (sv::GameObject* o : sv::Engine::AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    ObjectRecord r;
    r.name = o->name;
    r.tag = std::string(sv::TagName(o->tag));
    sv::Vec3 p = o->position();
    sv::Vec2 v = o->body() ? o->body()->velocity : sv::Vec2{};
    sv::Vec2 scale = o->lossyScale();
    r.bits = {FloatBits(p.x),     FloatBits(p.y),     FloatBits(p.z),           FloatBits(o->angle()),
              FloatBits(scale.x), FloatBits(scale.y), FloatBits(o->groupAlpha), o->body() ? 1u : 0u,
              FloatBits(v.x),     FloatBits(v.y)};
    if (const sv::SpriteDrawer* d = o->sprite()) {
      if (const sv::SpriteImage* img = sv::Sprites::Get(d->sprite)) r.picture = img->name;
      r.bits.push_back(d->visible ? 1u : 0u);
      AddColor(r.bits, d->color);
    }
    if (const auto* text = o->GetComponent<sv::UIText>()) r.text = text->text;
    if (const auto* image = o->GetComponent<sv::UIImage>()) {
      r.bits.push_back(FloatBits(image->fillAmount));
      AddColor(r.bits, image->color);
    }
    if (const Enemy* e = o->GetComponent<Enemy>()) AddEnemy(r.bits, *e);
    records.push_back(std::move(r));
  }
  // The engine's object order is not part of the game: sort by content.
  std::sort(records.begin(), records.end());
  return records;
}

void Director(Fnv& h, const GameManager& m) {
  h.Int(m.stage);
  for (float t : {m.maxSpawnDelay, m.curSpawnDelay, m.laserRedDelay, m.laserBlueTime, m.laserRedTime, m.shieldTime,
                  m.maxLaserBlueTime, m.maxLaserRedTime, m.maxShieldTime, m.playerDieTime, m.bossDieTime, m.energy})
    h.Float(t);
  for (int v : {m.spawnIndex, m.countFastSpawn, m.playerDieStep, m.bossStat, m.bossDieStep, m.numberBGM}) h.Int(v);
  for (bool f : {m.spawnEnd, m.spawnReady, m.toggleDelay, m.flagLaserBlueTime, m.flagLaserRedTime, m.flagShieldTime})
    h.Int(f ? 1 : 0);
  if (sv::GameObject* ship = m.player.get())
    if (const Player* p = ship->GetComponent<Player>()) {
      h.Float(p->score);
      h.Int(p->life);
      for (int v : {p->power, p->boomCount, p->protectCount, p->isRespawnTime ? 1 : 0, p->isStageFinish ? 1 : 0})
        h.Int(v);
      h.Float(p->curShotDelay);
      for (sv::Vec3 v : {p->inputFirstPosition, p->moveDir})
        for (float f : {v.x, v.y, v.z}) h.Float(f);
    }
}

// What lasts across scenes: the stage's tally and the settings, and the saved data.
void Lasting(Fnv& h) {
  if (const GlobalData* g = GlobalData::instance.get()) {
    for (int v : {g->allEnemyNum, g->hitEnemyNum, g->stageScore}) h.Int(v);
    h.Float(g->hitRatio);
    for (bool f : {g->flagBGMOn, g->flagSoundOn, g->flagVibrationOn, g->flagRewardPanelOnEndScene,
                   g->flagRewardPanelOnGameScene, g->flagRewardItems, g->flagAdCoolTime, g->flagAdCoolTimePop})
      h.Int(f ? 1 : 0);
  } else {
    h.Text("no global data");
  }
  const sv::StoreData& saved = sv::Store::data();
  h.U64(saved.ints.size());
  for (const auto& [k, v] : saved.ints) {
    h.Text(k);
    h.Int(v);
  }
  h.U64(saved.floats.size());
  for (const auto& [k, v] : saved.floats) {
    h.Text(k);
    h.Float(v);
  }
}

// The clock and what is due on it, in the order it comes due.
void Schedule(Fnv& h) {
  sv::Engine::Clock c = sv::Engine::clock();
  h.U64(DoubleBits(c.time));
  h.Float(c.accumulator);
  h.Float(c.timeScale);
  h.Int(c.frame);
  h.Text(sv::SceneManager::activeScene());
  std::vector<sv::Engine::DueItem> due = sv::Engine::Schedule();
  h.U64(due.size());
  for (const sv::Engine::DueItem& d : due) {
    h.U64(DoubleBits(d.at));
    h.Int(d.kind);
    h.Text(d.object ? std::string_view(d.object->name) : std::string_view("(gone)"));
  }
}

}  // namespace

uint64_t GameStateHash() {
  Fnv h;
  std::vector<ObjectRecord> objects = ActiveObjects();
  h.U64(objects.size());
  for (const ObjectRecord& r : objects) {
    h.Text(r.name);
    h.Text(r.tag);
    h.Text(r.text);
    h.Text(r.picture);
    h.U64(r.bits.size());
    for (uint32_t b : r.bits) h.U32(b);
  }
  if (const GameManager* m = GameManager::instance.get())
    Director(h, *m);
  else
    h.Text("no director");
  Lasting(h);
  Schedule(h);
  for (uint64_t word : sv::Random::State()) h.U64(word);
  return h.value();
}

std::string HashHex(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
