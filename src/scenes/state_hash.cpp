#include "scenes/state_hash.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <tuple>
#include <vector>

#include "director/game_manager.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"
#include "player/player.h"

namespace {

// A float's bits (the browser build's library has no std::bit_cast yet).
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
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
  std::string name, tag;
  std::array<uint32_t, 6> bits{};  // position x, y, z, velocity x, y, and 1 when it has a body

  // (The browser build's library cannot default <=> over strings yet.)
  bool operator<(const ObjectRecord& o) const { return std::tie(name, tag, bits) < std::tie(o.name, o.tag, o.bits); }
};

std::vector<ObjectRecord> ActiveObjects() {
  std::vector<ObjectRecord> records;
  for (sv::GameObject* o : sv::Engine::AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    ObjectRecord r;
    r.name = o->name;
    r.tag = std::string(sv::TagName(o->tag));
    sv::Vec3 p = o->position();
    sv::Vec2 v = o->body() ? o->body()->velocity : sv::Vec2{};
    r.bits = {FloatBits(p.x), FloatBits(p.y), FloatBits(p.z), FloatBits(v.x), FloatBits(v.y), o->body() ? 1u : 0u};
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
    for (uint32_t b : r.bits) h.U32(b);
  }
  if (const GameManager* m = GameManager::instance.get())
    Director(h, *m);
  else
    h.Text("no director");
  for (uint64_t word : sv::Random::State()) h.U64(word);
  return h.value();
}

std::string HashHex(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
