// Copies of a template after the first: their behaviours are copies of what
// the first one read, wired to the copy's own objects, and never stale.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/data.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "platform/probe.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;

namespace {

// Reads a little of everything a behaviour reads, and counts its readings.
struct Rig : Behaviour {
  // Shared by all rigs of the run, so it tells how many were filled by reading; SetUp puts it back
  // to 0.
  static inline int loads = 0;
  float speed = 0;
  std::string label;
  std::vector<int> pattern;
  ClipId clip = kNoClip;
  // In the templates here beam names an object inside the copy and outside one elsewhere in the
  // scene, so a copy must find its own beam but share the other.
  ObjRef beam, outside;
  Ref<svtest::Probe> bar;
  std::vector<ObjRef> parts;
  std::vector<Ref<svtest::Probe>> probes;
  void Load(const Props& p, Loader& l) override {
    ++loads;
    speed = p.Float("speed");
    label = p.Str("label");
    pattern = p.Ints("pattern");
    clip = p.Clip("clip");
    // The loader is handed the field to fill rather than asked for a value. These fields are
    // members of the rig itself, unlike the slot in ListedRig.
    l.Obj(beam, p, "beam");
    l.Obj(outside, p, "outside");
    l.Comp(bar, p, "bar");
    l.Objs(parts, p, "parts");
    l.Comps(probes, p, "probes");
  }
};

// The same fields, but the reference it asks for lies in a list it owns.
struct ListedRig : Behaviour {
  static inline int loads = 0;
  std::vector<ObjRef> slots;
  void Load(const Props& p, Loader& l) override {
    ++loads;
    // Sized before the reference is asked for, as slots[0] must exist by then. The slot lies in
    // the vector's own storage, outside the behaviour.
    slots.resize(1);
    l.Obj(slots[0], p, "beam");
  }
};

// Cannot be copied.
struct Unique : Behaviour {
  static inline int loads = 0;
  // A unique_ptr member removes the implicit copy constructor, which is what makes this type
  // uncopyable.
  std::unique_ptr<float> speed;
  ObjRef beam;
  void Load(const Props& p, Loader& l) override {
    ++loads;
    speed = std::make_unique<float>(p.Float("speed"));
    l.Obj(beam, p, "beam");
  }
};

// Leaves the frame walk when its description says so.
struct Runner : Behaviour {
  int frames = 0;
  void Load(const Props& p, Loader&) override {
    // This happens while reading, so a copy made without reading has to take the result over in
    // some other way.
    if (p.Bool("still")) SkipUpdate();
  }
  void Update() override { ++frames; }
};

struct OtherRig : Behaviour {
  float speed = 0;
  // The factor of 10 shows which type did the reading: a speed of 2.5 becomes 25 here and stays
  // 2.5 in a Rig.
  void Load(const Props& p, Loader&) override { speed = 10 * p.Float("speed"); }
};

class TemplateCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    svtest::RegisterProbe();
    Components::Register<Rig>("Rig");
    Components::Register<ListedRig>("ListedRig");
    Components::Register<Unique>("Unique");
    Components::Register<Runner>("Runner");
    SceneManager::Register("Empty", [] {});
    Engine::Boot("Empty");
    // The counters are static and outlive the engine's reset, so an earlier test's readings would
    // otherwise be added in.
    Rig::loads = ListedRig::loads = Unique::loads = 0;
    svtest::Events().clear();
  }
  void TearDown() override { Engine::Reset(); }
};

json RigTemplate() {
  // Two rigs in one template: the ship's and the wing's, which names its sibling Beam rather than
  // a child of its own. Beam is inactive, so looking up a name must find inactive objects too, and
  // parts mixes inner objects, an outer one and a path.
  return json::parse(R"({"name": "Ship", "components": {"Rig": {"speed": 2.5, "label": "left wing",
      "pattern": [3, 1, 2], "clip": "boom", "beam": "@Beam", "outside": "@Tower", "bar": "@Bar",
      "parts": ["@Beam", "@Tower", "@Ship/Bar"], "probes": ["@Bar", "@Wing"]}},
    "children": [{"name": "Beam", "active": false},
                 {"name": "Bar", "components": {"Probe": {"id": "bar"}}},
                 {"name": "Wing", "components": {"Probe": {"id": "wing"}, "Rig": {"beam": "@Beam", "speed": 1}}}]})");
}

TEST_F(TemplateCopies, EveryCopyReadsAsTheFirstAndIsWiredToItsOwnObjects) {
  Loader scene;
  // The tower stands before any copy is made, since each ship's outside and parts refer to it.
  GameObject* tower = scene.Build(json{{"name", "Tower"}}, nullptr);
  scene.Resolve();
  Templates::Add("Ship", RigTemplate());
  std::vector<GameObject*> copies;
  // All four are made before the first is checked. They carry the same names, so a reference that
  // had settled on another copy's Beam or Bar would show.
  for (int i = 0; i < 4; ++i) copies.push_back(Instantiate(Templates::Find("Ship"), {float(i), 0, 0}));
  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    GameObject* ship = copies[i];
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->children().size(), 3u);
    GameObject* beam = ship->children()[0].get();
    GameObject* bar = ship->children()[1].get();
    GameObject* wing = ship->children()[2].get();
    Rig* r = ship->GetComponent<Rig>();
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->speed, 2.5f);
    EXPECT_EQ(r->label, "left wing");
    EXPECT_EQ(r->pattern, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(r->clip, Clips::Find("boom"));
    EXPECT_EQ(r->beam.get(), beam);
    EXPECT_EQ(r->outside.get(), tower);
    EXPECT_EQ(r->bar.get(), bar->GetComponent<svtest::Probe>());
    // Compared whole, so the order must be that of the description as well: Beam, Tower, then Bar
    // by its path.
    EXPECT_EQ(r->parts, (std::vector<ObjRef>{beam->ref(), tower->ref(), bar->ref()}));
    ASSERT_EQ(r->probes.size(), 2u);
    EXPECT_EQ(r->probes[1].get(), wing->GetComponent<svtest::Probe>());
    EXPECT_EQ(&r->gameObject(), ship);
    Rig* w = wing->GetComponent<Rig>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->speed, 1);
    EXPECT_EQ(w->beam.get(), beam);
    EXPECT_EQ(&w->gameObject(), wing);
    EXPECT_EQ(wing->GetComponent<svtest::Probe>()->id, "wing");
    EXPECT_EQ(wing->behaviours().size(), 2u);
  }
  // Four copies hold eight rigs, yet Load ran for two of them.
  EXPECT_EQ(Rig::loads, 2) << "the two rigs of the first copy read; the others copy them";
  int awake = 0;
  for (const std::string& e : svtest::Events()) awake += e == "bar.Awake";
  EXPECT_EQ(awake, 4) << "each copy comes into play as a new one";
}

// A behaviour whose references lie outside itself, or that cannot be copied,
// reads its description for every copy; every copy is still wired right.
TEST_F(TemplateCopies, BehavioursThatCannotBeCopiedReadTheirDescriptionEachTime) {
  // Each row gives a type's name, its reading counter and a way to its beam, which the two types
  // keep in different places.
  const struct {
    const char* kind;
    int* loads;
    ObjRef (*beam)(GameObject&);
  } kinds[] = {
      {"ListedRig", &ListedRig::loads, [](GameObject& o) { return o.GetComponent<ListedRig>()->slots.at(0); }},
      {"Unique", &Unique::loads, [](GameObject& o) { return o.GetComponent<Unique>()->beam; }},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    std::string name = std::string("T") + k.kind;
    // A plain Rig sits beside the uncopyable behaviour. It could be copied by itself, so its count
    // tells whether one object is treated as a whole.
    Templates::Add(name, json{{"name", "Ship"},
                              {"components", {{k.kind, {{"beam", "@Beam"}, {"speed", 3}}}, {"Rig", {{"beam", "@Beam"}}}}},
                              {"children", {{{"name", "Beam"}}}}});
    // Both rows make rigs, so the count starts again for each; the row's own counter is still 0
    // from SetUp.
    Rig::loads = 0;
    for (int i = 0; i < 3; ++i) {
      GameObject* o = Instantiate(Templates::Find(name), {0, 0, 0});
      ASSERT_NE(o, nullptr);
      // The beam must be this copy's own child, not that of a copy made before it.
      EXPECT_EQ(k.beam(*o).get(), o->children()[0].get());
      EXPECT_EQ(o->GetComponent<Rig>()->beam.get(), o->children()[0].get());
      // Null in the ListedRig row, which has no such behaviour.
      if (auto* u = o->GetComponent<Unique>()) {
        EXPECT_FLOAT_EQ(*u->speed, 3);
      }
    }
    EXPECT_EQ(*k.loads, 3);
    EXPECT_EQ(Rig::loads, 3) << "read anew with the rest of its object";
  }
}

TEST_F(TemplateCopies, ABehaviourThatLeftTheFrameWalkWhileReadingIsOutOfItInEveryCopy) {
  Templates::Add("Still", json{{"name", "s"}, {"components", {{"Runner", {{"still", true}}}}}});
  Templates::Add("Moving", json{{"name", "m"}, {"components", {{"Runner", json::object()}}}});
  // Still and Moving copies take turns, so a setting carried from one template to the other would
  // give a wrong count.
  std::vector<std::pair<Runner*, int>> runners;  // and the frames each should have run
  for (int i = 0; i < 3; ++i) {
    runners.push_back({Instantiate(Templates::Find("Still"), {0, 0, 0})->GetComponent<Runner>(), 0});
    runners.push_back({Instantiate(Templates::Find("Moving"), {0, 0, 0})->GetComponent<Runner>(), 5});
  }
  for (int f = 0; f < 5; ++f) Engine::Frame(1.0f / 60.0f);
  for (size_t i = 0; i < runners.size(); ++i) EXPECT_EQ(runners[i].first->frames, runners[i].second) << "runner " << i;
}

// Whatever the names a copy read stand for may change: the template, the
// behaviour type a name makes, the clip ids. A copy made after follows them.
TEST_F(TemplateCopies, CopiesFollowWhatTheirNamesStandForWhenTheyAreMade) {
  // Clip ids are shared by the whole run and one case below renumbers them, so the names are kept
  // here in the order of their ids.
  std::vector<std::string> clips;  // as other tests of this run have them
  for (ClipId id = 0; id < Clips::count(); ++id) clips.push_back(Clips::Name(id));
  const struct {
    const char* what;
    void (*change)();
    void (*check)(GameObject&);
  } cases[] = {
      {"the template is changed",
       [] { Templates::Add("Ship", json{{"name", "Ship"}, {"components", {{"Rig", {{"speed", 7}}}}}}); },
       [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<Rig>()->speed, 7); }},
      {"the name makes another type",
       [] { Components::Register<OtherRig>("Rig"); },
       [](GameObject& o) {
         ASSERT_NE(o.GetComponent<OtherRig>(), nullptr);
         // The template still says 2.5, which OtherRig multiplies by 10.
         EXPECT_FLOAT_EQ(o.GetComponent<OtherRig>()->speed, 25);
       }},
      {"clips are named again in another order",
       [] {  // the id "boom" had now names another clip
         // Ids count up from 0, so was + 1 new names take up the old id too. If boom had id 2, hum
         // 0 to hum 2 now hold 0 to 2, and a copy that kept the 2 would play hum 2.
         ClipId was = Clips::Find("boom");
         Clips::Clear();
         for (ClipId i = 0; i <= was; ++i) Clips::Find("hum " + std::to_string(i));
       },
       [](GameObject& o) {
         EXPECT_EQ(o.GetComponent<Rig>()->clip, Clips::Find("boom"));
         // Checks the id from the other side: it must lead back to the name the template gives.
         EXPECT_EQ(Clips::Name(o.GetComponent<Rig>()->clip), "boom");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Put back for each case, as the one before may have bound the name to OtherRig or changed the
    // template.
    Components::Register<Rig>("Rig");
    Templates::Add("Ship", RigTemplate());
    // Two copies before the change: the first reads, and the second has the first to copy from.
    // The copy made after the change is the one checked.
    for (int i = 0; i < 2; ++i) ASSERT_NE(Instantiate(Templates::Find("Ship"), {0, 0, 0}), nullptr);
    c.change();
    GameObject* o = Instantiate(Templates::Find("Ship"), {0, 0, 0});
    ASSERT_NE(o, nullptr);
    c.check(*o);
  }
  Clips::Clear();
  // Finding the names again in their old order gives each its former id.
  for (const std::string& n : clips) Clips::Find(n);
}

// What a copy of one object is, however it is made: the first copy, later
// ones (with nothing to look up they are made without reading), copies made
// inactive and copies made while a scene is built.
TEST_F(TemplateCopies, CopiesOfOneObjectComeIntoPlayAsTheFirstDid) {
  Loader scene;
  GameObject* tower = scene.Build(json{{"name", "Tower"}}, nullptr);
  scene.Resolve();
  // Nothing here names another object, while Aimed below has a reference; the two cover copies
  // with and without a lookup.
  Templates::Add("Boom", json::parse(R"({"name": "Boom", "tag": "Enemy", "scale": [3, 2, 1], "angle": 30,
      "sprite": {"name": "explosion_0", "layer": 6}, "collider": {"circle": 0.4},
      "frames": {"names": ["explosion_0", "explosion_1"], "fps": 9},
      "components": {"Probe": {"id": "boom"}, "Runner": {}}})"));
  Templates::Add("Aimed", json::parse(R"({"name": "Aimed", "components": {"Rig": {"outside": "@Tower", "speed": 4}}})"));
  const struct {
    const char* what;
    bool active;
  } cases[] = {{"active", true}, {"inactive", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("copy " + std::to_string(i));
      // Earlier copies stay in play but have already started, so after this the list holds just
      // what the new copy does.
      svtest::Events().clear();
      GameObject* o = Instantiate(Templates::Find("Boom"), {float(i), 2, 0}, c.active);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->name, "Boom");
      EXPECT_EQ(o->activeSelf(), c.active);
      EXPECT_EQ(o->position().x, float(i));
      EXPECT_EQ(o->position().y, 2);
      EXPECT_EQ(o->localScale.x, 3);
      EXPECT_EQ(o->localAngle, 30);
      ASSERT_TRUE(o->sprite() && o->collider() && o->spriteAnimation());
      EXPECT_EQ(o->sprite()->layer, 6);
      EXPECT_EQ(o->collider()->shape, Collider::Shape::Circle);
      EXPECT_EQ(o->spriteAnimation()->frames.size(), 2u);
      Engine::Frame(1.0f / 60.0f);
      Engine::Frame(1.0f / 60.0f);
      // Two frames give 2, so the first of them both starts the copy and updates it. An inactive
      // copy is not updated.
      EXPECT_EQ(o->GetComponent<Runner>()->frames, c.active ? 2 : 0) << "started by the next frame and walked in it";
      // An inactive copy records nothing at all, not even Awake.
      EXPECT_EQ(svtest::Events(), c.active ? (std::vector<std::string>{"boom.Awake", "boom.OnEnable", "boom.Start"})
                                           : std::vector<std::string>{});
      GameObject* a = Instantiate(Templates::Find("Aimed"), {0, 0, 0}, c.active);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->GetComponent<Rig>()->outside.get(), tower) << "a reference is still looked up";
      EXPECT_FLOAT_EQ(a->GetComponent<Rig>()->speed, 4);
    }
  }
  // Copies made while a scene is built wake when it is.
  SceneManager::Register("Field", [] {
    for (int i = 0; i < 3; ++i) Instantiate(Templates::Find("Boom"), {0, 0, 0});
  });
  // The copies made above woke too; without this they would be counted with the scene's three.
  svtest::Events().clear();
  SceneManager::LoadScene("Field");
  Engine::Frame(1.0f / 60.0f);
  int awake = 0;
  for (const std::string& e : svtest::Events()) awake += e == "boom.Awake";
  EXPECT_EQ(awake, 3);
}

}  // namespace
