// Objects, handles, the lifecycle order and scene changes.
#include <gtest/gtest.h>

#include "platform/data.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "platform/probe.h"
#include "support/harness.h"

using namespace sv;
using svtest::Events;
using svtest::MakeProbe;
using svtest::Probe;

namespace {

// Every test in this fixture starts from a reset engine with no events and the probe registered. A
// test registers a scene builder under a name and boots it, then compares the events the probes
// have written, in order, with the list it wants.
class Objects : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    // The event list is shared by all tests and outlives the engine, so it is emptied after the
    // reset. Leftovers from an earlier test would break the comparisons of whole lists below.
    Events().clear();
    svtest::RegisterProbe();
  }
  void TearDown() override { Engine::Reset(); }
  // A scene of two probes, "c" a child of "p".
  static void BootParentAndChild(GameObject*& parent, GameObject*& child) {
    // The builder captures the caller's two pointers by reference and fills them while Boot runs
    // it. They are valid once this helper returns, but the scene must not be loaded again after
    // the caller's variables are gone.
    SceneManager::Register("S", [&] {
      parent = MakeProbe("p");
      child = MakeProbe("c");
      child->SetParent(parent);
    });
    Engine::Boot("S");
  }
};

// Each active object gets its creation and activation handlers together, in build order, and the
// starts follow as a second pass. "off" is built inactive and so writes nothing at all.
TEST_F(Objects, SceneBuildRunsCreationAndActivationOfAllBeforeAnyStart) {
  SceneManager::Register("S", [] {
    MakeProbe("a");
    MakeProbe("b");
    MakeProbe("off", false);
  });
  Engine::Boot("S");
  std::vector<std::string> want{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"};
  EXPECT_EQ(Events(), want);
}

// Start waits for the next frame but comes before that frame's Update, so one frame gives both the
// Start event and updates == 1. A second switch off and on repeats OnEnable alone, hence the
// counts 1, 2 and 1 at the end.
TEST_F(Objects, InactiveObjectIsCreatedAtFirstActivationAndStartsBeforeItsFirstFrame) {
  GameObject* off = nullptr;
  SceneManager::Register("S", [&] { off = MakeProbe("off", false); });
  Engine::Boot("S");
  EXPECT_TRUE(Events().empty());
  off->SetActive(true);
  std::vector<std::string> want{"off.Awake", "off.OnEnable"};
  EXPECT_EQ(Events(), want) << "activation handlers run inside SetActive";
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(Events().back(), "off.Start");
  EXPECT_EQ(off->GetComponent<Probe>()->updates, 1);
  off->SetActive(false);
  off->SetActive(true);
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "off.Awake"), 1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "off.OnEnable"), 2);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "off.Start"), 1);
}

// An object's own switch and its effective state are separate. Switching the parent off leaves the
// child's activeSelf true, yet the child gets OnDisable and no frames.
TEST_F(Objects, HierarchyDecidesActivity) {
  GameObject *parent = nullptr, *child = nullptr;
  BootParentAndChild(parent, child);
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(child->GetComponent<Probe>()->updates, 0);
  EXPECT_NE(std::find(Events().begin(), Events().end(), "c.OnDisable"), Events().end());
}

// The child's own OnDisable is cleared away first, so the wanted list holds just what the parent's
// two switches cause. Switching the parent on must not revive a child that is off by its own
// switch.
TEST_F(Objects, ChildThatWasOffHearsNothingWhenItsParentGoesOffOrOn) {
  GameObject *parent = nullptr, *child = nullptr;
  BootParentAndChild(parent, child);
  child->SetActive(false);
  Events().clear();
  parent->SetActive(false);
  parent->SetActive(true);
  std::vector<std::string> want{"p.OnDisable", "p.OnEnable"};
  EXPECT_EQ(Events(), want);
  EXPECT_FALSE(child->activeInHierarchy());
}

// The parent stands at (1, 2) turned by 90 degrees, so the child's local offset (1, 0) turns into
// (0, 1) and its world position is (1, 3). SetPosition takes a world position and converts it back
// to a local one. The angle stays 90 because the child adds no turn of its own.
TEST_F(Objects, ChildTransformFollowsParent) {
  GameObject *parent = nullptr, *child = nullptr;
  BootParentAndChild(parent, child);
  parent->localPosition = {1, 2, 0};
  parent->localAngle = 90;
  child->localPosition = {1, 0, 0};
  Vec3 w = child->position();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 3, 1e-5);
  child->SetPosition({0, 0, 0});
  EXPECT_NEAR(child->position().x, 0, 1e-5);
  EXPECT_NEAR(child->position().y, 0, 1e-5);
  EXPECT_NEAR(child->angle(), 90, 1e-5);
}

// Both kinds of handle, to an object and to a behaviour, keep working until the frame's end and
// then read as missing. The raw pointer a must not be used after that frame; the handles may.
TEST_F(Objects, HandlesToRemovedObjectsReadAsMissing) {
  GameObject* a = nullptr;
  SceneManager::Register("S", [&] { a = MakeProbe("a"); });
  Engine::Boot("S");
  ObjRef r = a->ref();
  Ref<Probe> p(a->GetComponent<Probe>());
  Destroy(a);
  EXPECT_TRUE(r.get()) << "removal happens at the end of the frame";
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(r.get());
  EXPECT_FALSE(p.get());
  EXPECT_EQ(Events().back(), "a.OnDestroy");
  // The slot is reused by the next object; the old handle still reads as missing.
  Templates::Add("T", svtest::ProbeDesc("t"));
  GameObject* t = Instantiate(Templates::Find("T"), {0, 0, 0});
  // The new object has the same index as the removed one, so an index alone cannot tell them
  // apart. A handle has to notice that its slot has changed hands.
  EXPECT_EQ(t->ref().index, r.index);
  EXPECT_FALSE(r.get());
}

// Half a second is 30 frames of 1/60 s. After 29 frames, about 0.483 s, the object must still be
// there. Two more frames are given rather than one, because the summed float steps may land just
// short of 0.5.
TEST_F(Objects, DelayedRemoval) {
  GameObject* a = nullptr;
  SceneManager::Register("S", [&] { a = MakeProbe("a"); });
  Engine::Boot("S");
  ObjRef r = a->ref();
  Destroy(a, 0.5f);
  for (int i = 0; i < 29; ++i) Engine::Frame(1 / 60.f);
  EXPECT_TRUE(r.get());
  Engine::Frame(1 / 60.f);
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(r.get());
}

// Keeps a class-wide handle to its latest instance and never clears it itself. After a scene
// change the handle has to read as missing on its own, which a raw static pointer could not do.
struct Director : Behaviour {
  static Ref<Director> instance;
  void Awake() override { instance = Ref<Director>(this); }
};
Ref<Director> Director::instance;

// Scene A holds a director that goes with the scene and a keeper marked to survive. LoadScene
// merely notes the request, so the old scene stays active until the next frame has ended.
TEST_F(Objects, SceneChangeRemovesAllButSurvivorsAndClassInstanceReadsMissing) {
  Components::Register<Director>("Director");
  GameObject* keeper = nullptr;
  SceneManager::Register("A", [&] {
    Loader l;
    l.Build(nlohmann::json{{"name", "dir"}, {"components", {{"Director", nlohmann::json::object()}}}}, nullptr);
    l.Resolve();
    keeper = MakeProbe("keep");
    keeper->DontDestroyOnLoad();
  });
  SceneManager::Register("B", [] { MakeProbe("b"); });
  Engine::Boot("A");
  ASSERT_TRUE(Director::instance);
  ObjRef keep = keeper->ref();
  SceneManager::LoadScene("B");
  EXPECT_EQ(SceneManager::activeScene(), "A") << "the change waits for the end of the frame";
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(SceneManager::activeScene(), "B");
  EXPECT_FALSE(Director::instance) << "a new scene must not see the old scene's director";
  EXPECT_TRUE(keep.get());
  EXPECT_TRUE(FindObject("b"));
}

// The request for an unknown name is dropped with a log line that contains the name, and the
// running scene keeps its objects.
TEST_F(Objects, UnknownSceneIsLoggedAndNothingChanges) {
  SceneManager::Register("A", [] { MakeProbe("a"); });
  Engine::Boot("A");
  SceneManager::LoadScene("Nowhere");
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(SceneManager::activeScene(), "A");
  EXPECT_TRUE(FindObject("a"));
  EXPECT_TRUE(Log::Contains("Nowhere"));
}


// A probe that switches a target on or off from one of its own handlers.
struct Switcher : Probe {
  // Filled in through the loader from a description such as "@b". The target may be built after
  // this object, so the handle is usable only once the loader has resolved its references.
  ObjRef target;
  std::string when;
  bool on = true;
  void Load(const Props& p, Loader& l) override {
    Probe::Load(p, l);
    l.Obj(target, p, "target");
    when = p.Str("when");
    on = p.Bool("on", true);
  }
  // The probe's own handler runs before Act in both overrides, so this object's event is written
  // before those it sets off in the target. The wanted lists rely on that order.
  void Awake() override {
    Probe::Awake();
    if (when == "Awake") Act();
  }
  void OnEnable() override {
    Probe::OnEnable();
    if (when == "OnEnable") Act();
  }
  void Act() {
    // The switch happens inside the running handler, so the target's handlers are nested in this
    // one. A target that is missing is passed over.
    if (GameObject* t = target.get()) t->SetActive(on);
  }
};

// The object's name and the probe's id are the same string, so a target path and the event names
// both use it: "s" is reached as "@s" and writes "s.Awake".
nlohmann::json SwitcherDesc(const std::string& id, bool active, const std::string& when, const std::string& target,
                            bool on = true) {
  return {{"name", id},
          {"active", active},
          {"components", {{"Switcher", {{"id", id}, {"when", when}, {"target", target}, {"on", on}}}}}};
}

// In the first case s.Awake switches b on, so b's creation and activation fall between s.Awake and
// s.OnEnable, and b also starts first. The build must not wake b again when it reaches it. In the
// second, c is switched on by the handler while its parent is being activated, and must still hear
// each handler once. In the third, s goes off before its activation, so neither OnEnable nor
// OnDisable is written; switching it on later adds OnEnable without a second Awake.
TEST_F(Objects, HandlersThatSwitchObjectsOnOrOffKeepEachHandlerPaired) {
  Components::Register<Switcher>("Switcher");
  auto child = [](nlohmann::json parent, nlohmann::json kid) {
    parent["children"] = nlohmann::json::array({kid});
    return parent;
  };
  struct Case {
    const char* what;
    std::vector<nlohmann::json> objects;
    std::string activateLater;  // switched on after the scene started, when not empty
    std::vector<std::string> want;
  } cases[] = {
      {"while the scene is built, a creation handler switches on an object built after it",
       {SwitcherDesc("s", true, "Awake", "@b"), svtest::ProbeDesc("b", false)},
       "",
       {"s.Awake", "b.Awake", "b.OnEnable", "s.OnEnable", "b.Start", "s.Start"}},
      {"an activation handler switches on the object's own child",
       {child(SwitcherDesc("s", false, "OnEnable", "@s/c"), svtest::ProbeDesc("c", false))},
       "s",
       {"s.Awake", "s.OnEnable", "c.Awake", "c.OnEnable"}},
      {"a creation handler switches its own object off: no deactivation without an activation",
       {SwitcherDesc("s", true, "Awake", "@s", false)},
       "s",
       {"s.Awake", "s.OnEnable"}},
  };
  for (auto& c : cases) {
    Engine::Reset();
    svtest::RegisterProbe();
    Events().clear();
    SceneManager::Register("S", [&] {
      Loader l;
      for (auto& o : c.objects) l.Build(o, nullptr);
      l.Resolve();
    });
    Engine::Boot("S");
    // An object switched on here writes no Start, because starts wait for a frame and none is run
    // after Boot.
    if (!c.activateLater.empty()) {
      GameObject* o = FindObject(c.activateLater);
      ASSERT_TRUE(o) << c.what;
      o->SetActive(true);
    }
    EXPECT_EQ(Events(), c.want) << c.what;
  }
}

// The object is active but its behaviour is disabled, so the first frame gives it no Update. Its
// pending start must not be lost: once enabled again, it starts one time and updates in the same
// frame.
TEST_F(Objects, BehaviourSwitchedOffBeforeItsStartStartsOnceSwitchedOn) {
  GameObject* off = nullptr;
  SceneManager::Register("S", [&] { off = MakeProbe("off", false); });
  Engine::Boot("S");
  off->SetActive(true);
  auto* p = off->GetComponent<Probe>();
  p->enabled = false;
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(p->updates, 0);
  p->enabled = true;
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "off.Start"), 1);
  EXPECT_EQ(p->updates, 1);
}

// Starts a routine from its removal handlers; the routine writes to the behaviour later.
struct LateStarter : Behaviour {
  // The handles are static so that the test can ask about the routines after the behaviour that
  // started them is gone.
  static inline RoutineHandle fromDisable, fromDestroy;
  int ticks = 0;
  // Never ends by itself and writes to a member after each wait. If it outlived its behaviour, the
  // next tick would write into freed memory, so the engine has to stop it on removal.
  Routine Tick() {
    for (;;) {
      co_await Wait(0.05f);
      ++ticks;
    }
  }
  void OnDisable() override { fromDisable = StartRoutine(*this, Tick()); }
  void OnDestroy() override { fromDestroy = StartRoutine(*this, Tick()); }
};

TEST_F(Objects, RoutinesStartedWhileAnObjectIsRemovedGoWithIt) {
  Components::Register<LateStarter>("LateStarter");
  struct Case {
    const char* what;
    bool bySceneChange;
  } cases[] = {{"removed by Destroy", false}, {"removed by a scene change", true}};
  for (auto c : cases) {
    Engine::Reset();
    // Static handles carry over from one case to the next, so they are emptied before the new
    // scene is built.
    LateStarter::fromDisable = LateStarter::fromDestroy = {};
    GameObject* o = nullptr;
    SceneManager::Register("A", [&] {
      Loader l;
      o = l.Build(nlohmann::json{{"name", "late"}, {"components", {{"LateStarter", nlohmann::json::object()}}}},
                  nullptr);
      l.Resolve();
    });
    SceneManager::Register("B", [] {});
    Engine::Boot("A");
    if (c.bySceneChange) SceneManager::LoadScene("B");
    else Destroy(o);
    Engine::Frame(1 / 60.f);
    EXPECT_FALSE(RoutineRunning(LateStarter::fromDisable)) << c.what;
    EXPECT_FALSE(RoutineRunning(LateStarter::fromDestroy)) << c.what;
    // Ten frames are about 0.167 s, enough for a surviving routine to pass its 0.05 s wait several
    // times.
    for (int i = 0; i < 10; ++i) Engine::Frame(1 / 60.f);  // would write into the removed behaviour
  }
}


// Writes its number into one list on every frame.
struct Ticker : Behaviour {
  // One list for all tickers, derived ones included, so it records the order of the frame walk
  // across objects. Being static it outlives a test, and each test that uses it clears it first.
  static inline std::vector<int> ticks;
  static inline std::vector<int> starts;
  int n = 0;
  void Start() override { starts.push_back(n); }
  void Update() override { ticks.push_back(n); }
};

// Of 600 tickers the 300 even ones are removed. Of the odd ones, 1, 7, 13 up to 595 are switched
// off and on, so the expected order is 3, 5, 9, 11 and so on, followed by those 100.
TEST_F(Objects, RemovalLeavesTheOthersInTheirOrderAndNothingOfTheRemovedRuns) {
  Components::Register<Ticker>("Ticker");
  Ticker::ticks.clear();
  Ticker::starts.clear();
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  // Animated, so they are in every list the engine keeps.
  Templates::Add("T", nlohmann::json{{"name", "t"}, {"frames", {{"names", nlohmann::json::array()}, {"fps", 12}}},
                                     {"components", {{"Ticker", nlohmann::json::object()}}}});
  GameObject* parent = MakeProbe("parent");
  std::vector<GameObject*> made;
  for (int i = 0; i < 600; ++i) {  // enough holes for the lists to be swept
    GameObject* o = Instantiate(Templates::Find("T"), {0, 0, 0});
    // Set before the first frame, so that Start, which runs in that frame, already records the
    // right number.
    o->GetComponent<Ticker>()->n = i;
    if (i % 100 == 0) o->SetParent(parent);
    made.push_back(o);
  }
  // One more waits to start, switched off, and goes before it ever does.
  GameObject* waiting = Instantiate(Templates::Find("T"), {0, 0, 0});
  waiting->GetComponent<Ticker>()->n = -1;
  // Disabled before any frame has run, so it is still waiting to start when it is destroyed. This
  // is why 600 starts are expected and none with -1.
  waiting->GetComponent<Ticker>()->enabled = false;
  Engine::Frame(1 / 60.f);
  // Every other one goes; of the rest every third is switched off and on
  // again, which sends it to the end of the order.
  for (int i = 0; i < 600; i += 2) Destroy(made[i]);
  for (int i = 1; i < 600; i += 6) {
    made[i]->SetActive(false);
    made[i]->SetActive(true);
  }
  Destroy(waiting);
  Engine::Frame(1 / 60.f);
  // The removals take effect at the end of the frame just run, so the order is taken from the
  // following frame alone.
  Ticker::ticks.clear();
  Engine::Frame(1 / 60.f);
  std::vector<int> want;
  for (int i = 1; i < 600; i += 2)
    if (i % 6 != 1) want.push_back(i);
  for (int i = 1; i < 600; i += 6) want.push_back(i);
  EXPECT_EQ(Ticker::ticks, want);
  EXPECT_EQ(Ticker::starts.size(), 600u);
  EXPECT_EQ(std::count(Ticker::starts.begin(), Ticker::starts.end(), -1), 0);
  EXPECT_EQ(parent->FindChild("t"), nullptr) << "its children were all even ones";
  // The list of children may still hold handles of removed objects. Whoever walks it has to check
  // each handle before using it, as the count of live ones below does.
  for (ObjRef k : parent->children()) EXPECT_FALSE(k.get());
  // New children find their place beside the handles of the removed ones.
  for (int i = 0; i < 50; ++i) Instantiate(Templates::Find("T"), {0, 0, 0})->SetParent(parent);
  int live = 0;
  for (ObjRef k : parent->children()) live += k.get() != nullptr;
  EXPECT_EQ(live, 50);
}

// Its Update is the one of the class it derives from.
struct InheritedTicker : Ticker {};
// Has no Update of its own.
struct Silent : Behaviour {
  static inline int starts = 0;
  void Start() override { ++starts; }
};
// Leaves the frame walk when its description says so, or after its first frame.
struct LeavingTicker : Ticker {
  bool once = false;
  // With "quiet" the behaviour leaves the walk while it is being loaded, before it has had a
  // frame, so it never ticks.
  void Load(const Props& p, Loader&) override {
    if (p.Bool("quiet")) SkipUpdate();
    once = p.Bool("once");
  }
  void Update() override {
    // The tick is written before leaving, so a "once" ticker appears in the first frame and in
    // none after it.
    Ticker::Update();
    if (once) SkipUpdate();
  }
};

// Six kinds of behaviour are interleaved, and the numbers that tick are compared in order with
// what each kind promises. Leaving the walk, even from inside Update, must not skip or reorder the
// neighbours.
TEST_F(Objects, FrameHandlersKeepTheirOrderAmongBehavioursWithoutOneOrLeavingTheWalk) {
  Components::Register<Ticker>("Ticker");
  Components::Register<InheritedTicker>("InheritedTicker");
  Components::Register<Silent>("Silent");
  Components::Register<LeavingTicker>("LeavingTicker");
  Ticker::ticks.clear();
  Ticker::starts.clear();
  Silent::starts = 0;
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  using nlohmann::json;
  const struct {
    const char* kind;
    json settings;
    bool first, later;  // ticks in the first frame, in the later ones
  } kinds[] = {{"Ticker", json::object(), true, true},
               {"InheritedTicker", json::object(), true, true},
               {"Silent", json::object(), false, false},
               {"LeavingTicker", {{"quiet", true}}, false, false},
               {"LeavingTicker", {{"once", true}}, true, false},
               {"LeavingTicker", json::object(), true, true}};
  std::vector<int> first, later;
  int tickers = 0;
  for (int i = 0; i < 30; ++i) {
    // As 5 and 6 share no factor, i = 0 to 5 picks kinds 0, 5, 4, 3, 2, 1 and then repeats, so 30
    // objects hold five of each. That gives 25 tickers, of which 20 tick in the first frame and 15
    // later, and five silent starts.
    const auto& k = kinds[(i * 5) % 6];  // every kind, mixed
    std::string name = "K";
    name += std::to_string(i);
    Templates::Add(name, json{{"name", "k"}, {"components", {{k.kind, k.settings}}}});
    GameObject* o = Instantiate(Templates::Find(name), {0, 0, 0});
    // Silent is no Ticker, so the lookup gives null and the object is not counted among the
    // tickers.
    if (Ticker* t = o->GetComponent<Ticker>()) {
      t->n = i;
      ++tickers;
    }
    if (k.first) first.push_back(i);
    if (k.later) later.push_back(i);
  }
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(Ticker::ticks, first);
  for (int f = 0; f < 2; ++f) {
    Ticker::ticks.clear();
    Engine::Frame(1 / 60.f);
    EXPECT_EQ(Ticker::ticks, later);
  }
  EXPECT_EQ(static_cast<int>(Ticker::starts.size()), tickers) << "leaving the walk is no reason not to start";
  EXPECT_EQ(Silent::starts, 5);
}

// The first behaviour that is one of the type asked for, or of a type derived
// from it, whichever comes first.
TEST_F(Objects, GetComponentFindsTheFirstBehaviourOfTheTypeOrDerivedFromIt) {
  SceneManager::Register("S", [] {});
  Engine::Boot("S");
  GameObject* o = MakeProbe("o");
  // The derived ticker is added before the plain one, so asking for Ticker must give the derived
  // one. The second object has them the other way round, and there the plain one wins: order
  // decides, not the closest type.
  auto* derived = o->AddComponent<InheritedTicker>();
  o->AddComponent<Ticker>();
  auto* silent = o->AddComponent<Silent>();
  EXPECT_EQ(o->GetComponent<Ticker>(), derived);
  EXPECT_EQ(o->GetComponent<InheritedTicker>(), derived);
  EXPECT_EQ(o->GetComponent<Silent>(), silent);
  EXPECT_EQ(o->GetComponent<Behaviour>(), o->GetComponent<Probe>());
  EXPECT_EQ(o->GetComponent<LeavingTicker>(), nullptr);
  GameObject* other = MakeProbe("other");
  auto* second = other->AddComponent<Ticker>();
  other->AddComponent<InheritedTicker>();
  EXPECT_EQ(other->GetComponent<Ticker>(), second);
}

// Each refused move must leave the tree p > c > g exactly as it was, which lets all five cases
// share one scene. A loop in the tree would leave any walk up the parents or down the children
// without an end.
TEST_F(Objects, SetParentRefusesToPutAnObjectUnderItselfOrBelowItself) {
  GameObject *p = nullptr, *c = nullptr, *g = nullptr;  // p > c > g
  SceneManager::Register("S", [&] {
    p = MakeProbe("p");
    c = MakeProbe("c");
    g = MakeProbe("g");
    c->SetParent(p);
    g->SetParent(c);
  });
  Engine::Boot("S");
  struct Case {
    const char* what;
    GameObject*& moved;
    GameObject*& under;
  } cases[] = {{"under itself", p, p},
               {"under its own child", p, c},
               {"under its own grandchild", p, g},
               {"a child under itself", c, c},
               {"a child under its own child", c, g}};
  for (auto& k : cases) {
    Log::ClearBuffer();
    Events().clear();
    k.moved->SetParent(k.under);
    EXPECT_EQ(Log::Count("cannot be put under"), 1) << k.what;
    EXPECT_EQ(p->parent(), nullptr) << k.what;
    EXPECT_EQ(c->parent(), p) << k.what;
    EXPECT_EQ(g->parent(), c) << k.what;
    EXPECT_EQ(p->children(), std::vector<ObjRef>{c->ref()}) << k.what;
    EXPECT_EQ(c->children(), std::vector<ObjRef>{g->ref()}) << k.what;
    EXPECT_TRUE(g->activeInHierarchy()) << k.what;
    EXPECT_TRUE(Events().empty()) << k.what << ": nothing was switched off or on";
  }
  Engine::Frame(1 / 60.f);
  // One update after one frame shows that the refused moves neither dropped the grandchild from
  // the frame walk nor entered it twice.
  EXPECT_EQ(g->GetComponent<Probe>()->updates, 1);
}

// Changing the parent changes the effective state, so the handlers run as if the object had been
// switched. It was created and started during Boot, hence just one OnDisable and one OnEnable,
// with no second Awake or Start.
TEST_F(Objects, MovingUnderAParentThatIsOffSwitchesTheObjectOffAndBack) {
  GameObject *off = nullptr, *a = nullptr;
  SceneManager::Register("S", [&] {
    off = MakeProbe("off", false);
    a = MakeProbe("a");
  });
  Engine::Boot("S");
  Events().clear();
  a->SetParent(off);
  EXPECT_FALSE(a->activeInHierarchy());
  Engine::Frame(1 / 60.f);
  // Read before the object moves back, since the frame after that will count an update.
  int updates = a->GetComponent<Probe>()->updates;
  a->SetParent(nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(updates, 0) << "no frame handler while under a parent that is off";
  EXPECT_EQ(a->GetComponent<Probe>()->updates, 1);
  std::vector<std::string> want{"a.OnDisable", "a.OnEnable"};
  EXPECT_EQ(Events(), want);
}

}  // namespace
