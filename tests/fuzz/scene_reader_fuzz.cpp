// Feeds any bytes to the scene and template reader, as a template file and as
// a scene file, then plays a few frames of what they built. Whatever the
// bytes, the reader must neither crash nor trip a sanitizer: wrong values are
// told in the log and nesting too deep is cut.
//
// Seeds: tests/fuzz/corpus/scene_reader/; words: tests/fuzz/scene_reader.dict.
// By hand (clang with libclang-rt-14-dev):
//   clang++ -std=c++20 -g -O1 -ffp-contract=off -Isrc -DSTARVEIL_SOURCE_RESOURCES='"resources"' \
//     -DSTARVEIL_VERSION='"0"' -fsanitize=fuzzer,address,undefined,float-cast-overflow \
//     src/platform/*.cpp tests/fuzz/scene_reader_fuzz.cpp -o scene_reader_fuzz
//   mkdir -p corpus && cp tests/fuzz/corpus/scene_reader/* corpus/
//   ./scene_reader_fuzz -max_total_time=60 -dict=tests/fuzz/scene_reader.dict corpus
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/data.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

// Reads one value of every kind the game's behaviours read, and makes a
// couple of copies of a template it was given when it runs.
struct Reader : sv::Behaviour {
  float f = 1;
  float ranged = 0.5f;
  float inner = 0;
  int i = 2;
  bool b = false;
  std::string s;
  sv::Vec3 v;
  sv::Color c;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> texts;
  sv::SpriteId sprite = sv::kNoSprite;
  std::vector<sv::SpriteId> sprites;
  sv::ClipId clip = sv::kNoClip;
  std::vector<sv::ClipId> clips;
  sv::TemplateId copy = sv::kNoTemplate;
  sv::ObjRef obj;
  std::vector<sv::ObjRef> objs;
  sv::Ref<Reader> peer;
  std::vector<sv::Ref<Reader>> peers;
  int copies = 0;

  void Load(const sv::Props& p, sv::Loader& l) override {
    f = p.Float("f", f);
    ranged = p.FloatIn("ranged", ranged, 0, 1);
    i = p.Int("i", i);
    b = p.Bool("b", b);
    s = p.Str("s", s);
    v = p.Vec("v", v);
    c = p.Rgba("c", c);
    ints = p.Ints("ints", ints);
    floats = p.Floats("floats", floats);
    texts = p.Strs("texts", texts);
    sprite = p.Sprite("sprite", sprite);
    sprites = p.SpriteList("sprites", sprites);
    clip = p.Clip("clip", clip);
    clips = p.ClipList("clips", clips);
    copy = p.Template("copy", copy);
    inner = p.Child("child").Child("deeper").Float("f", inner);
    if (p.Has("raw")) p.Wrong("raw", "nothing");
    l.Obj(obj, p, "obj");
    l.Objs(objs, p, "objs");
    l.Comp(peer, p, "peer");
    l.Comps(peers, p, "peers");
  }
  void Update() override {
    if (copy != sv::kNoTemplate && copies < 2) {
      ++copies;
      sv::Instantiate(copy, v, b);
    }
    if (peer) peer->f += f;
    if (sv::GameObject* o = obj.get()) o->Translate(v);
  }
  void OnTriggerEnter2D(sv::Collider&) override { gameObject().SetActive(b); }
};

struct Silent : sv::Behaviour {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    sv::Log::SetSink(sv::Log::Sink::None);
    sv::Components::Register<Reader>("Reader");
    sv::Components::Register<Silent>("Silent");
    return true;
  }();
  (void)registered;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  sv::Engine::Reset();
  sv::Templates::Clear();
  sv::Clips::Clear();
  sv::Sprites::Clear();
  sv::Log::ClearBuffer();

  // As a template file: the first few templates it holds are copied below.
  const int templates = sv::Templates::LoadText(text, "templates/fuzz.json");
  // As a scene file, built the way the game builds its scenes.
  sv::SceneManager::Register("Fuzz", [text] { sv::BuildSceneFromText(text, "scenes/fuzz.json"); });
  sv::Engine::Boot("Fuzz");
  for (sv::TemplateId t = 0; t < templates && t < 4; ++t) sv::Instantiate(t, {0, 0, 0}, true);
  for (int frame = 0; frame < 3; ++frame) sv::Engine::Frame(1 / 60.f);
  sv::CollectDrawList();

  sv::Engine::Reset();
  return 0;
}
