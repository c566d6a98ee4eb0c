// Bodies, trigger contacts and the pair filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "platform/probe.h"
#include "support/harness.h"

using namespace sv;
using nlohmann::json;
using svtest::Probe;

namespace {

// Gives each test a freshly reset engine running a scene that builds nothing, so the bodies in
// play are the ones the test makes itself.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the reset clears what an earlier test left behind, and "Empty" has to be
    // registered before Boot asks for it by name.
    svtest::ResetEngine();
    svtest::RegisterProbe();
    SceneManager::Register("Empty", [] {});
    Engine::Boot("Empty");
  }
  void TearDown() override { Engine::Reset(); }
  // The one name serves as template key, object name and Probe id, so a contact shows up in the
  // other side's list as "+" and this name. The angle goes in through the data only; the position
  // is given there and to Instantiate.
  GameObject* Make(const std::string& name, const std::string& tag, json collider, Vec3 pos, float angle = 0) {
    json d = svtest::ProbeDesc(name);
    d["tag"] = tag;
    d["collider"] = collider;
    d["body"] = {{"mass", 2}};
    d["pos"] = {pos.x, pos.y, pos.z};
    d["angle"] = angle;
    Templates::Add(name, d);
    return Instantiate(Templates::Find(name), pos);
  }
  static void Step() { Engine::Frame(0.02f); }
};

TEST_F(PhysicsTest, ImpulseGivesSpeedOfImpulseOverMass) {
  GameObject* a = Make("a", "A", {{"box", {1, 1}}}, {0, 0, 0});
  // Make gives the body a mass of 2, so an impulse of 4 yields a speed of 4 / 2 = 2.
  a->body()->AddImpulse({0, 4});
  EXPECT_FLOAT_EQ(a->body()->velocity.y, 2);
  // 50 steps of 0.02 s make one second, so a speed of 2 carries the body 2 units. The tolerance
  // covers rounding that adds up over the steps.
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_NEAR(a->position().y, 2, 1e-3);
}

TEST_F(PhysicsTest, DeactivationPutsTheBodyAtRest) {
  GameObject* a = Make("a", "A", {{"box", {1, 1}}}, {0, 0, 0});
  a->body()->velocity = {3, 3};
  a->SetActive(false);
  a->SetActive(true);
  // Read after switching on again: the old speed must not come back with the object.
  EXPECT_EQ(a->body()->velocity, Vec2(0, 0));
}

TEST_F(PhysicsTest, ShapesTouchOrNot) {
  Physics::SetPairFilter("A", "B");
  struct Case {
    const char* what;
    json a, b;
    Vec3 pb;
    // Turns b only; a is made with angle 0. At 45 degrees a unit box reaches 0.707 along x instead
    // of 0.5, so at 1.15 it touches (0.5 + 0.707 = 1.207) where an unturned one would not (1.0).
    float angleB;
    // The circle cases tell true shapes from bounding boxes. At (0.9, 0.9) the boxes around both
    // shapes overlap, but the corner (0.5, 0.5) is 0.566 from the centre, more than the radius
    // 0.5. At (0.95, 0.2) the edge is 0.45 away, so they touch.
    bool touch;
  } cases[] = {
      {"boxes overlapping", {{"box", {1, 1}}}, {{"box", {1, 1}}}, {0.9f, 0, 0}, 0, true},
      {"boxes apart", {{"box", {1, 1}}}, {{"box", {1, 1}}}, {1.1f, 0, 0}, 0, false},
      {"rotated box reaches the corner gap", {{"box", {1, 1}}}, {{"box", {1, 1}}}, {1.15f, 0, 0}, 45, true},
      {"rotated box misses diagonally", {{"box", {1, 1}}}, {{"box", {1, 1}}}, {1.3f, 1.3f, 0}, 45, false},
      {"thin rotated bar", {{"box", {0.2, 4}}}, {{"circle", 0.2}}, {1.0f, 1.0f, 0}, 0, false},
      {"circles touching", {{"circle", 0.5}}, {{"circle", 0.5}}, {0.99f, 0, 0}, 0, true},
      {"circle by box corner", {{"box", {1, 1}}}, {{"circle", 0.5}}, {0.9f, 0.9f, 0}, 0, false},
      {"circle on box edge", {{"box", {1, 1}}}, {{"circle", 0.5}}, {0.95f, 0.2f, 0}, 0, true},
  };
  // Numbers the names (a0, b0, a1, b1), so each case has templates of its own.
  int n = 0;
  for (auto& c : cases) {
    std::string an = "a", bn = "b";  // appended, not "a" + ...: g++ 12 warns falsely on that
    an += std::to_string(n);
    bn += std::to_string(n);
    ++n;
    GameObject* a = Make(an, "A", c.a, {0, 0, 0});
    GameObject* b = Make(bn, "B", c.b, c.pb, c.angleB);
    Step();
    auto* pa = a->GetComponent<Probe>();
    auto* pb = b->GetComponent<Probe>();
    EXPECT_EQ(!pa->contacts.empty(), c.touch) << c.what;
    EXPECT_EQ(!pb->contacts.empty(), c.touch) << c.what << " (reported to both)";
    Destroy(a);
    Destroy(b);
    // The pair has to be gone before the next case builds around the same origin, or a leftover
    // could touch a new object and spoil the result.
    Step();
  }
}

TEST_F(PhysicsTest, BeginOnceAndEndWhenApart) {
  Physics::SetPairFilter("A", "B");
  GameObject* a = Make("a", "A", {{"circle", 0.5}}, {0, 0, 0});
  GameObject* b = Make("b", "B", {{"circle", 0.5}}, {0.5f, 0, 0});
  Step();
  // A second step with the pair still overlapping: it must not add another "+b".
  Step();
  auto* pa = a->GetComponent<Probe>();
  EXPECT_EQ(pa->contacts, std::vector<std::string>{"+b"});
  // The radii add up to 1, so a distance of 3 parts the circles at the next step.
  b->localPosition = {3, 0, 0};
  Step();
  std::vector<std::string> want{"+b", "-b"};
  EXPECT_EQ(pa->contacts, want);
  EXPECT_EQ(b->GetComponent<Probe>()->contacts, (std::vector<std::string>{"+a", "-a"}));
}

TEST_F(PhysicsTest, PairsOutsideTheFilterNeverMeet) {
  Physics::SetPairFilter("A", "B");
  GameObject* a = Make("a", "A", {{"circle", 0.5}}, {0, 0, 0});
  GameObject* c = Make("c", "C", {{"circle", 0.5}}, {0.1f, 0, 0});
  GameObject* a2 = Make("a2", "A", {{"circle", 0.5}}, {0.1f, 0, 0});
  // All three circles overlap, which tries A with C, A with A, and C with A; the filter names A
  // with B alone.
  Step();
  EXPECT_TRUE(a->GetComponent<Probe>()->contacts.empty());
  EXPECT_TRUE(c->GetComponent<Probe>()->contacts.empty());
  EXPECT_TRUE(a2->GetComponent<Probe>()->contacts.empty());
}

// Writes every contact it hears into one list of events ("X+Y": X heard Y
// begin, "X-Y": end), then does what its data says to itself or the other side.
struct Reactor : Behaviour {
  std::string id, act;
  // Picks the one kind of event that sets off the act: the end of a contact when true, the
  // beginning when false. The other kind is only written down.
  bool onExit = false;
  void Load(const Props& p, Loader&) override {
    id = p.Str("id");
    act = p.Str("act");
    onExit = p.Bool("onExit");
  }
  void OnTriggerEnter2D(Collider& c) override { Hear("+", c, !onExit); }
  void OnTriggerExit2D(Collider& c) override { Hear("-", c, onExit); }
  void Hear(const char* sign, Collider& c, bool acts) {
    // Written before acting, so the list keeps the order of the calls even when the act takes a
    // side out of play.
    svtest::Events().push_back(id + sign + c.gameObject().name);
    if (!acts) return;
    if (act == "self off") {
      // When X does this on hearing Y, Y is still told of X, because that contact is already being
      // reported. X's contact with Z is dropped for both sides.
      gameObject().SetActive(false);
    } else if (act == "self off and on") {  // back to its pool and straight out again
      gameObject().SetActive(false);
      gameObject().SetActive(true);
    } else if (act == "other off") {
      // Here Y is off before its own turn comes, so "Y+X" is never written, while X stays in play
      // and goes on to hear Z.
      c.gameObject().SetActive(false);
    }
  }
};

TEST_F(PhysicsTest, ContactRuleWhenAHandlerSwitchesASideOff) {
  Components::Register<Reactor>("Reactor");
  Components::Register<Reactor>("Reactor2");  // a second behaviour on the same object
  Physics::SetPairFilter("Ship", "Hit");
  struct Obj {
    std::string name, tag, act;
    // `second` adds another Reactor whose id is the name plus "2". Were it called after the first
    // one switched the object off, "X2+Y" would appear in the list and fail the case.
    bool onExit = false, second = false;
  };
  // Objects are made in the order given: the earlier one is the first side
  // of each of its contacts. All of them overlap at the start.
  struct Case {
    const char* what;
    std::vector<Obj> objects;
    bool ends;  // the events when the hits move away, not when they arrive
    std::vector<std::string> want;
  } cases[] = {
      {"the first side switches itself off: the second still hears, its later contacts go",
       {{"X", "Ship", "self off"}, {"Y", "Hit"}, {"Z", "Hit"}}, false, {"X+Y", "Y+X"}},
      {"the first side leaves and comes back in the same step: the same",
       {{"X", "Ship", "self off and on"}, {"Y", "Hit"}, {"Z", "Hit"}}, false, {"X+Y", "Y+X"}},
      {"the first side switches the second off: the second hears nothing more",
       {{"X", "Ship", "other off"}, {"Y", "Hit"}, {"Z", "Hit"}}, false, {"X+Y", "X+Z"}},
      {"the second side switches itself off: its later contacts go",
       {{"P", "Hit"}, {"R", "Ship", "self off"}, {"Q", "Hit"}}, false, {"P+R", "R+P"}},
      {"the side's other behaviours hear nothing once it is off",
       {{"X", "Ship", "self off", false, true}, {"Y", "Hit"}, {"Z", "Hit"}}, false, {"X+Y", "Y+X"}},
      {"the same for the end of a contact",
       {{"X", "Ship", "self off", true}, {"Y", "Hit"}, {"Z", "Hit"}}, true, {"X-Y", "Y-X"}},
  };
  for (auto& c : cases) {
    std::vector<GameObject*> made;
    for (auto& o : c.objects) {
      json comps = {{"Reactor", {{"id", o.name}, {"act", o.act}, {"onExit", o.onExit}}}};
      if (o.second) comps["Reactor2"] = {{"id", o.name + "2"}};
      // Names such as X recur from case to case with different acts, so the template is added anew
      // before each lookup.
      Templates::Add(o.name, json{{"name", o.name}, {"tag", o.tag}, {"collider", {{"circle", 0.5}}},
                                  {"components", comps}});
      made.push_back(Instantiate(Templates::Find(o.name), {0, 0, 0}));
    }
    svtest::Events().clear();
    Step();
    // The first step only lets the contacts begin, which has to happen before they can end.
    // Clearing the list then leaves just the end events to compare.
    if (c.ends) {
      svtest::Events().clear();
      for (GameObject* o : made)
        if (o->tag == InternTag("Hit")) o->localPosition = {4, 0, 0};
      Step();
    }
    EXPECT_EQ(svtest::Events(), c.want) << c.what;
    // Out of play but kept, so the next case's objects take fresh slots in order.
    for (GameObject* o : made) o->SetActive(false);
  }
}

TEST_F(PhysicsTest, ManyMovingBulletsAgainstFewTargetsFindEveryHit) {
  Physics::SetPairFilter("Bullet", "Target");
  Make("t", "Target", {{"box", {1, 1}}}, {0, 0, 0});
  int expected = 0;
  for (int i = 0; i < 400; ++i) {
    // A grid of 40 columns 0.25 apart and 10 rows 1 apart; i / 40 is a whole-number division that
    // gives the row.
    float x = -5 + (i % 40) * 0.25f, y = -5 + (i / 40) * 1.0f;
    // Half the box plus the bullet's radius is 0.6. Only the row y = 0 is that near, with x from
    // -0.5 to 0.5, so 5 hits are expected. No bullet lies near a corner, where this square test
    // would be too generous.
    bool inside = std::abs(x) <= 0.5f + 0.1f && std::abs(y) <= 0.5f + 0.1f;
    expected += inside;
    std::string name = "b";
    name += std::to_string(i);
    Make(name, "Bullet", {{"circle", 0.1}}, {x, y, 0});
  }
  Step();
  EXPECT_EQ(Physics::contactCount(), expected);
}

// Circles for the crowd tests, a generator of their places, and the pairs of
// two lists that touch, counted one by one.
namespace {
struct Disc {
  float x, y, r;
};
struct Lcg {
  uint32_t seed;
  float operator()(float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
};
int TouchingPairs(const std::vector<Disc>& a, const std::vector<Disc>& b) {
  int n = 0;
  for (const Disc& p : a)
    for (const Disc& q : b) {
      float dx = p.x - q.x, dy = p.y - q.y, r = p.r + q.r;
      n += dx * dx + dy * dy <= r * r;
    }
  return n;
}
}  // namespace

// Two crowds of circles, small and large, a few far outside the grid or at no
// place at all (NaN): every touching pair is found once, however large either
// crowd is (few against many, groups up to a few hundred, larger ones).
TEST_F(PhysicsTest, CrowdsAgainstCrowdsFindEveryTouchingPair) {
  Physics::SetPairFilter("A", "B");
  struct Case {
    int a, b;
  } cases[] = {{5, 60}, {20, 30}, {90, 85}, {250, 240}, {300, 420}};
  Lcg next{12345};
  for (auto c : cases) {
    std::vector<Disc> a, b;
    std::vector<GameObject*> made;
    auto crowd = [&](int n, const char* tag, std::vector<Disc>& out) {
      for (int i = 0; i < n; ++i) {
        Disc d{next(-6, 6), next(-8, 8), next(0.05f, 0.6f)};
        if (i % 17 == 0) d.r = next(1.5f, 3);     // covers many cells
        if (i % 23 == 0) d.x = next(25, 40);      // far right of the grid
        if (i % 29 == 0) d.y = next(-40, -25);    // far below it
        if (i % 31 == 7) d.x = std::nanf("");     // nowhere: meets nothing
        out.push_back(d);
        made.push_back(Make(std::string(tag) + std::to_string(i), tag, {{"circle", d.r}}, {d.x, d.y, 0}));
      }
    };
    crowd(c.a, "A", a);
    crowd(c.b, "B", b);
    const int expected = TouchingPairs(a, b);
    Step();
    EXPECT_EQ(Physics::contactCount(), expected) << c.a << " against " << c.b;
    for (GameObject* o : made) Destroy(o);
    Step();
  }
}

// Handfuls of several tags against one crowd: every touching pair is found
// once, with the handfuls one, a few or more than eight together.
TEST_F(PhysicsTest, HandfulsOfSeveralTagsAgainstOneCrowdFindEveryTouchingPair) {
  Physics::SetPairFilter("Crowd", "W");
  Physics::SetPairFilter("Crowd", "S");
  Physics::SetPairFilter("Crowd", "T");
  struct Case {
    int w, s, t;
  } cases[] = {{1, 0, 0}, {4, 1, 0}, {5, 6, 0}, {8, 8, 3}};
  Lcg next{777};
  for (auto c : cases) {
    std::vector<Disc> crowd, handful;
    std::vector<GameObject*> made;
    auto add = [&](const char* tag, int n, std::vector<Disc>& out, float rlo, float rhi) {
      for (int i = 0; i < n; ++i) {
        Disc d{next(-5, 5), next(-5, 5), next(rlo, rhi)};
        out.push_back(d);
        made.push_back(Make(std::string(tag) + std::to_string(i), tag, {{"circle", d.r}}, {d.x, d.y, 0}));
      }
    };
    add("Crowd", 120, crowd, 0.05f, 0.3f);
    add("W", c.w, handful, 0.3f, 1.5f);
    add("S", c.s, handful, 0.3f, 1.5f);
    add("T", c.t, handful, 0.3f, 1.5f);
    const int expected = TouchingPairs(crowd, handful);
    Step();
    EXPECT_GT(expected, 0) << "the case tests nothing";
    EXPECT_EQ(Physics::contactCount(), expected) << c.w << ", " << c.s << " and " << c.t << " against the crowd";
    for (GameObject* o : made) Destroy(o);
    Step();
  }
}

// A pooled shot: a hit sends it back to its pool, which fires it again at once.
struct Recycler : Behaviour {
  int hits = 0;
  void OnTriggerEnter2D(Collider&) override {
    ++hits;
    gameObject().SetActive(false);
    // On return the object is active again, so its active state alone does not show that it left
    // play in the middle of the step.
    gameObject().SetActive(true);
  }
};

TEST_F(PhysicsTest, ObjectSwitchedOffAndOnAgainInAStepGetsNoFurtherContactsInIt) {
  Components::Register<Recycler>("Recycler");
  Physics::SetPairFilter("Shot", "Hit");
  json shot = {{"name", "shot"}, {"tag", "Shot"}, {"collider", {{"box", {1, 1}}}},
               {"components", {{"Recycler", json::object()}}}};
  Templates::Add("shot", shot);
  GameObject* s = Instantiate(Templates::Find("shot"), {0, 0, 0});
  GameObject* h1 = Make("h1", "Hit", {{"circle", 0.3}}, {0.1f, 0, 0});
  GameObject* h2 = Make("h2", "Hit", {{"circle", 0.3}}, {-0.1f, 0, 0});
  Step();
  EXPECT_EQ(s->GetComponent<Recycler>()->hits, 1);
  // Summed over both targets because it does not matter which of them is told first, only that the
  // other is not told in this step.
  int seen = static_cast<int>(h1->GetComponent<Probe>()->contacts.size() + h2->GetComponent<Probe>()->contacts.size());
  EXPECT_EQ(seen, 1) << "the first hit is told; the shot left play in this step, and coming back in it "
                       "does not bring its other contacts back";
  Step();
  EXPECT_GE(s->GetComponent<Recycler>()->hits, 2) << "back in play, it touches anew in the next step";
}


// Writes the contacts it hears begin into one list of events ("X+Y").
struct Teller : Behaviour {
  void OnTriggerEnter2D(Collider& c) override {
    svtest::Events().push_back(gameObject().name + "+" + c.gameObject().name);
  }
};

// Begins told in one step come in the order of their objects' slots, the
// lower slot's side first, however many pairs there are among however many
// objects: many among few, over a hundred among thousands, a handful among
// them (in slots the case before freed, taken again last freed first),
// hundreds among thousands. The sides' slots come in no order of making.
TEST_F(PhysicsTest, BeginsComeInTheOrderOfTheirSlots) {
  Components::Register<Teller>("Teller");
  Physics::SetPairFilter("L", "R");
  Templates::Add("filler", json{{"name", "filler"}});
  for (const char* tag : {"L", "R"})
    Templates::Add(tag, json{{"name", tag}, {"tag", tag}, {"collider", {{"circle", 0.05}}},
                             {"components", {{"Teller", json::object()}}}});
  struct Case {
    int pairs, fillers;
  } cases[] = {{60, 0}, {120, 2000}, {5, 100}, {200, 3400}};
  for (auto c : cases) {
    std::vector<GameObject*> made;
    for (int i = 0; i < c.fillers; ++i) made.push_back(Instantiate(Templates::Find("filler"), {0, 0, 0}));
    std::vector<std::pair<GameObject*, GameObject*>> pairs;
    for (int i = 0; i < c.pairs; ++i) {  // 0.5 apart on a grid, the two sides of a pair 0.05 apart
      Vec3 at{-4.75f + static_cast<float>(i % 20) * 0.5f, -6.75f + static_cast<float>(i / 20) * 0.5f, 0};
      auto side = [&](const char* tag, float dx) {
        GameObject* o = Instantiate(Templates::Find(tag), {at.x + dx, at.y, 0});
        o->name = std::string(tag) + std::to_string(i);
        made.push_back(o);
        return o;
      };
      GameObject *l, *r;
      if (i % 3 == 0) {
        r = side("R", 0.05f);
        l = side("L", 0);
      } else {
        l = side("L", 0);
        r = side("R", 0.05f);
      }
      pairs.push_back(l->ref().index < r->ref().index ? std::pair{l, r} : std::pair{r, l});
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
      return std::pair{x.first->ref().index, x.second->ref().index} < std::pair{y.first->ref().index, y.second->ref().index};
    });
    std::vector<std::string> want;
    for (auto [first, second] : pairs) {
      want.push_back(first->name + "+" + second->name);
      want.push_back(second->name + "+" + first->name);
    }
    svtest::Events().clear();
    Step();
    EXPECT_EQ(svtest::Events(), want) << c.pairs << " pairs among " << made.size() << " objects";
    for (GameObject* o : made) Destroy(o);
    Step();
  }
}

// Writes its start and its contacts into one list of events.
struct StartThenTouch : Behaviour {
  void Start() override { svtest::Events().push_back(gameObject().name + ".Start"); }
  void OnTriggerEnter2D(Collider& c) override {
    svtest::Events().push_back(gameObject().name + "+" + c.gameObject().name);
  }
};

TEST_F(PhysicsTest, ObjectBroughtIntoPlayStartsBeforeItsFirstContact) {
  Components::Register<StartThenTouch>("StartThenTouch");
  Physics::SetPairFilter("Shot", "Hit");
  Templates::Add("shot", json{{"name", "shot"}, {"tag", "Shot"}, {"collider", {{"circle", 0.5}}},
                              {"components", {{"StartThenTouch", json::object()}}}});
  Make("h", "Hit", {{"circle", 0.5}}, {0.2f, 0, 0});
  // Lets h get its own Start over with: its Probe writes that to the same list, which is cleared
  // before each case.
  Step();
  struct Case {
    const char* what;
    bool activeAtCopy;
  } cases[] = {{"copied active between frames", true}, {"copied inactive, switched on between frames", false}};
  for (auto c : cases) {
    svtest::Events().clear();
    GameObject* s = Instantiate(Templates::Find("shot"), {0, 0, 0}, c.activeAtCopy);
    // The switch comes before the step, so in both cases the shot is in play, not yet started, and
    // already overlapping h when the step begins.
    if (!c.activeAtCopy) s->SetActive(true);
    Step();
    // h's Probe keeps contacts in its own list, not in Events, so only the shot's two entries are
    // expected.
    EXPECT_EQ(svtest::Events(), (std::vector<std::string>{"shot.Start", "shot+h"})) << c.what;
    Destroy(s);
    Step();
  }
}

}  // namespace
