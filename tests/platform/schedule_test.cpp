// Frame time, time scale, delayed calls and timed routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/data.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/world.h"
#include "platform/probe.h"
#include "support/harness.h"

using namespace sv;
using svtest::Events;
using svtest::MakeProbe;
using svtest::Probe;

namespace {

// The scene S holds one object, whose Probe is named p. The scene builder sets probe, so it is
// valid once SetUp has booted S; a test then moves time on itself through Frames.
class Schedule : public ::testing::Test {
 protected:
  Probe* probe = nullptr;
  void SetUp() override {
    svtest::ResetEngine();
    Events().clear();
    SceneManager::Register("S", [this] { probe = MakeProbe("p")->GetComponent<Probe>(); });
    Engine::Boot("S");
    // Whatever the boot recorded is dropped, so a test that compares the whole list sees just what
    // it caused.
    Events().clear();
  }
  void TearDown() override { Engine::Reset(); }
  void Frames(int n, float dt = 1 / 60.f) {
    for (int i = 0; i < n; ++i) Engine::Frame(dt);
  }
};

TEST_F(Schedule, FrameTimeIsScaledAndClamped) {
  // Half scale turns 1/60 s into 1/120 s, a 2 s hitch is cut to kMaxFrame, and scale 0 gives a
  // step of 0, though Update still runs and notes it.
  struct Case { float dt, scale, want; } cases[] = {
      {1 / 60.f, 1, 1 / 60.f}, {1 / 60.f, 0.5f, 1 / 120.f}, {2.0f, 1, Time::kMaxFrame}, {1 / 60.f, 0, 0}};
  for (auto c : cases) {
    Time::SetTimeScale(c.scale);
    Engine::Frame(c.dt);
    EXPECT_FLOAT_EQ(probe->lastDt, c.want) << "dt " << c.dt << " scale " << c.scale;
  }
}

TEST_F(Schedule, DelayedCallRunsByNameAfterItsDelayEvenWhenInactive) {
  // Half a second is 30 frames of 1/60 s. The checks stand at 29 and 31 frames, one to each side,
  // so rounding in the summed time cannot decide the result.
  probe->Invoke("Ping", 0.5f);
  probe->gameObject().SetActive(false);
  Frames(29);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "p.Ping"), 0);
  Frames(2);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "p.Ping"), 1);
}

TEST_F(Schedule, UnknownMethodNameIsLoggedNotCalled) {
  probe->Invoke("NoSuchThing", 0.1f);
  Frames(10);
  EXPECT_TRUE(Log::Contains("NoSuchThing"));
}

TEST_F(Schedule, DelayedCallsStandStillWhilePausedAndAreDroppedWithTheirObject) {
  probe->Invoke("Ping", 0.2f);
  // At scale 0 these 60 frames add no scaled time, so the full 0.2 s is still to come when the
  // scale goes back to 1.
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "p.Ping"), 0);
  EXPECT_EQ(probe->updates, 60 + 0) << "frame handlers still run while paused";
  Time::SetTimeScale(1);
  // 0.2 s is 12 frames; the thirteenth leaves room for rounding.
  Frames(13);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "p.Ping"), 1);

  probe->Invoke("Ping", 0.1f);
  // The object goes before the 0.1 s are up. Twenty frames reach well past that, and the count
  // stays at the 1 left by the earlier call.
  Destroy(&probe->gameObject());
  Frames(20);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "p.Ping"), 1);
}

TEST_F(Schedule, DelayedCallsComeDueInTimeOrder) {
  GameObject* q = nullptr;
  Templates::Add("Q", svtest::ProbeDesc("q"));
  q = Instantiate(Templates::Find("Q"), {0, 0, 0});
  // The later call is asked for first, so running them in the order of asking would put q before p
  // and fail.
  q->GetComponent<Probe>()->Invoke("Ping", 0.3f);
  probe->Invoke("Ping", 0.1f);
  Frames(30);
  std::vector<std::string> pings;
  // The list also holds what q recorded on coming into play, so the pings are picked out.
  for (auto& e : Events())
    if (e.find("Ping") != std::string::npos) pings.push_back(e);
  std::vector<std::string> want{"p.Ping", "q.Ping"};
  EXPECT_EQ(pings, want);
}

// Writes down its calls with the frame they ran in; its first call asks for
// another at once.
struct Relay : Behaviour {
  std::string id;
  bool again = true;
  void Call() {
    Events().push_back(id + "@" + std::to_string(Engine::clock().frame));
    if (again) {
      // Cleared before asking, so the second run does not ask for a third: each relay leaves
      // exactly two entries.
      again = false;
      Invoke("Call", 0);
    }
  }
  const MethodTable* Methods() const override {
    // Invoke finds a method by its name, so Call has to stand in this table.
    static const MethodTable t{SV_METHOD(Relay, Call)};
    return &t;
  }
};

// Calls due in the same frame run by their time, those due at the same time
// in the order they were asked for; one asked for while they run waits for
// the next frame, even when due at once.
TEST_F(Schedule, CallsDueInOneFrameRunByTimeThenByAskingAndNewOnesWait) {
  // The template has no Probe, so its copies add nothing to the events but what their relays
  // write, and the whole list can be compared.
  Templates::Add("R", nlohmann::json{{"name", "r"}});
  const struct {
    const char* id;
    float delay;
  } calls[] = {{"a", 0.012f}, {"b", 0.004f}, {"c", 0.012f}, {"d", 0.001f}, {"e", 0.004f}};
  // Read before stepping: the first frame after this counts as frame + 1, the second as frame + 2.
  const int frame = Engine::clock().frame;
  for (auto c : calls) {
    Relay* r = Instantiate(Templates::Find("R"), {0, 0, 0})->AddComponent<Relay>();
    r->id = c.id;
    r->Invoke("Call", c.delay);
  }
  Frames(2);  // a frame of 1/60 s brings every one of them due
  const std::string now = std::to_string(frame + 1), next = std::to_string(frame + 2);
  // By delay the order is d (0.001), b and e (0.004), a and c (0.012), the ties kept as asked. The
  // second round is asked for in that same order with delay 0, so it repeats it one frame later.
  std::vector<std::string> want{"d@" + now, "b@" + now, "e@" + now, "a@" + now, "c@" + now,
                                "d@" + next, "b@" + next, "e@" + next, "a@" + next, "c@" + next};
  EXPECT_EQ(Events(), want);
}

// Calls asked for at one time, their delays spread over many frames in no
// order of asking: each runs once, in the first frame whose time reaches it,
// all of them by their times, however many wait beside them.
TEST_F(Schedule, CallsAmongManyWaitingRunInTheFrameTheyComeDueByTheirTimes) {
  Templates::Add("R", nlohmann::json{{"name", "r"}});
  const double asked = Engine::clock().time;
  const int before = Engine::clock().frame;
  std::vector<std::pair<float, std::string>> calls;
  for (int k = 0; k < 40; ++k) {
    // 7 and 40 share no factor, so (k * 7) % 40 takes each value from 0 to 39 once: k = 1 gives
    // 0.0905 s, k = 6 gives 0.028 s. The steps of 0.0125 s are shorter than a frame, so some
    // frames have two calls to put in order.
    const float delay = 0.003f + static_cast<float>((k * 7) % 40) * 0.0125f;  // none alike
    Relay* r = Instantiate(Templates::Find("R"), {0, 0, 0})->AddComponent<Relay>();
    r->id = std::string("c") + std::to_string(k);
    r->again = false;
    r->Invoke("Call", delay);
    calls.emplace_back(delay, r->id);
  }
  std::vector<double> timeOf;  // of each frame that follows
  for (int f = 0; f < 40; ++f) {
    Frames(1);
    timeOf.push_back(Engine::clock().time);
  }
  // Pairs sort by delay first, and as no two delays are equal the id never decides.
  std::sort(calls.begin(), calls.end());
  std::vector<std::string> want;
  for (const auto& [delay, id] : calls) {
    // Finds the first frame whose time reaches the call: 0.003 s falls in frame before + 1, 0.028
    // s in before + 2. The longest delay is 0.4905 s and the 40 frames cover about 0.67 s, so the
    // search ends inside timeOf.
    size_t f = 0;
    while (timeOf[f] < asked + delay) ++f;
    want.push_back(id + "@" + std::to_string(before + 1 + static_cast<int>(f)));
  }
  std::vector<std::string> ran;
  for (const auto& e : Events())
    if (e.find('@') != std::string::npos) ran.push_back(e);
  EXPECT_EQ(ran, want);
}

struct Counter : Behaviour {
  int steps = 0;
  RoutineHandle h;
  // Counts before it waits, so steps is 1 plus the number of waits that have ended. The loop has
  // no end of its own; the routine has to be stopped from outside.
  Routine Count(float wait) {
    for (;;) {
      ++steps;
      co_await Wait(wait);
    }
  }
  Routine StopsItself() {
    ++steps;
    // The first step runs inside StartRoutine, before the caller can store the handle. This wait
    // gives it time to set h, which is needed below.
    co_await Wait(0.05f);
    ++steps;
    // Stopping the running routine does not cut it off here: the body goes on to its next wait and
    // is not resumed from there.
    StopRoutine(h);
    co_await Wait(0.1f);
    ++steps;  // never reached
  }
};

TEST_F(Schedule, RoutineRunsFirstStepAtOnceThenWaitsScaledTime) {
  auto* c = probe->gameObject().AddComponent<Counter>();
  RoutineHandle h = StartRoutine(*c, c->Count(0.5f));
  EXPECT_EQ(c->steps, 1);
  EXPECT_TRUE(RoutineRunning(h));
  // 31 frames are about 0.52 s: one wait of 0.5 s has ended, the next has just begun.
  Frames(31);
  EXPECT_EQ(c->steps, 2);
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(c->steps, 2);
  Time::SetTimeScale(1);
  StopRoutine(h);
  EXPECT_FALSE(RoutineRunning(h));
  Frames(60);
  EXPECT_EQ(c->steps, 2);
}

TEST_F(Schedule, DeactivationStopsRoutinesButNotDelayedCalls) {
  auto* c = probe->gameObject().AddComponent<Counter>();
  RoutineHandle h = StartRoutine(*c, c->Count(0.1f));
  probe->Invoke("Ping", 0.2f);
  probe->gameObject().SetActive(false);
  // The routine is gone as soon as SetActive returns, with no frame in between.
  EXPECT_FALSE(RoutineRunning(h));
  Frames(30);
  EXPECT_EQ(c->steps, 1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "p.Ping"), 1);
}

TEST_F(Schedule, RoutineMayStopItself) {
  auto* c = probe->gameObject().AddComponent<Counter>();
  c->h = StartRoutine(*c, c->StopsItself());
  EXPECT_TRUE(RoutineRunning(c->h));
  // 20 frames are 0.33 s, past both waits together (0.15 s), so a third step would have shown.
  Frames(20);
  EXPECT_EQ(c->steps, 2);
  EXPECT_FALSE(RoutineRunning(c->h));
}


// Two objects, each with a counter: a routine is its own behaviour's, whoever
// is named when it starts.
class Routines : public Schedule {
 protected:
  Counter* mine = nullptr;
  Counter* theirs = nullptr;
  GameObject* q = nullptr;
  void SetUp() override {
    // The base comes first: it boots the engine and sets probe, which the next line uses.
    Schedule::SetUp();
    mine = probe->gameObject().AddComponent<Counter>();
    Templates::Add("Q", svtest::ProbeDesc("q"));
    q = Instantiate(Templates::Find("Q"), {0, 0, 0});
    theirs = q->AddComponent<Counter>();
  }
};

TEST_F(Routines, NamingAnotherOwnerIsRefused) {
  // The routine belongs to theirs while mine is named as owner. Making a routine runs none of its
  // body, so a refusal here leaves steps at 0.
  RoutineHandle h = StartRoutine(*mine, theirs->Count(0.1f));
  EXPECT_FALSE(RoutineRunning(h));
  EXPECT_EQ(theirs->steps, 0) << "not even its first step";
  EXPECT_EQ(Log::Count("StartRoutine"), 1);
  Destroy(q);
  Frames(30);  // it would write into the removed counter
  EXPECT_EQ(mine->steps, 0);
}

TEST_F(Routines, RunOnTheirOwnObjectOnly) {
  struct Case {
    const char* what;
    bool offMine, offTheirs, removeTheirs;
    bool running;
  } cases[] = {{"the other object switched off", false, true, false, true},
               {"the other object removed", false, false, true, true},
               {"its own object switched off", true, false, false, false}};
  for (auto c : cases) {
    // Each case gets a fresh engine. The framework calls SetUp before the first case and TearDown
    // after the last as well, so both must bear being run twice in a row.
    SetUp();
    RoutineHandle h = StartRoutine(mine->Count(0.1f));
    ASSERT_TRUE(RoutineRunning(h)) << c.what;
    if (c.offMine) probe->gameObject().SetActive(false);
    if (c.offTheirs) q->SetActive(false);
    if (c.removeTheirs) Destroy(q);
    Frames(30);
    EXPECT_EQ(RoutineRunning(h), c.running) << c.what;
    // 30 frames are 0.5 s, or five waits of 0.1 s after the first step, which makes 6. A stopped
    // routine keeps its first step.
    EXPECT_EQ(mine->steps, c.running ? 6 : 1) << c.what;
    TearDown();
  }
}

TEST_F(Routines, MadeBeforeItsObjectWasRemovedAndStartedAfterIsRefused) {
  // The routine is made while its counter lives, but its body works through that counter, so
  // starting it after the removal would write into an object that is gone.
  Routine late = theirs->Count(0.1f);
  Destroy(q);
  Frames(1);
  EXPECT_FALSE(RoutineRunning(StartRoutine(std::move(late))));
}

TEST_F(Schedule, SurvivorKeepsItsCallsAndRoutinesAcrossASceneChangeTheOthersLoseTheirs) {
  GameObject& keeper = probe->gameObject();
  keeper.DontDestroyOnLoad();
  auto* kept = keeper.AddComponent<Counter>();
  Templates::Add("Q", svtest::ProbeDesc("q"));
  GameObject* q = Instantiate(Templates::Find("Q"), {0, 0, 0});
  auto* lost = q->AddComponent<Counter>();
  // Both delays reach past the scene change, so each call is still waiting when its object is kept
  // or removed.
  probe->Invoke("Ping", 0.5f);
  q->GetComponent<Probe>()->Invoke("Ping", 0.5f);
  RoutineHandle keptRoutine = StartRoutine(*kept, kept->Count(0.1f));
  RoutineHandle lostRoutine = StartRoutine(*lost, lost->Count(0.1f));
  SceneManager::Register("B", [] { MakeProbe("b"); });
  SceneManager::LoadScene("B");
  Frames(1);
  ASSERT_EQ(SceneManager::activeScene(), "B");
  EXPECT_FALSE(RoutineRunning(lostRoutine));
  // One second is about ten waits of 0.1 s and also passes the 0.5 s of both calls.
  Frames(60);
  EXPECT_TRUE(RoutineRunning(keptRoutine));
  EXPECT_GE(kept->steps, 10) << "the routine went on waiting and stepping in the new scene";
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "p.Ping"), 1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "q.Ping"), 0);
}

}  // namespace
