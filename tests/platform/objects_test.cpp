// Objects, handles, the lifecycle order and scene changes.
#include <gtest/gtest.h>

#include "platform/data.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "platform/probe.h"
#include "support/harness.h"

using namespace sv;
using svtest::Events;
using svtest::MakeProbe;
using svtest::Probe;

namespace {

class Objects : public ::testing::Test {
 protected:
  void SetUp() override {
    svtest::ResetEngine();
    Events().clear();
    svtest::RegisterProbe();
  }
  void TearDown() override { Engine::Reset(); }
};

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

TEST_F(Objects, HierarchyDecidesActivity) {
  GameObject *parent = nullptr, *child = nullptr;
  SceneManager::Register("S", [&] {
    parent = MakeProbe("p");
    child = MakeProbe("c");
    child->SetParent(parent);
  });
  Engine::Boot("S");
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(child->GetComponent<Probe>()->updates, 0);
  EXPECT_NE(std::find(Events().begin(), Events().end(), "c.OnDisable"), Events().end());
}

TEST_F(Objects, ChildThatWasOffHearsNothingWhenItsParentGoesOffOrOn) {
  GameObject *parent = nullptr, *child = nullptr;
  SceneManager::Register("S", [&] {
    parent = MakeProbe("p");
    child = MakeProbe("c");
    child->SetParent(parent);
  });
  Engine::Boot("S");
  child->SetActive(false);
  Events().clear();
  parent->SetActive(false);
  parent->SetActive(true);
  std::vector<std::string> want{"p.OnDisable", "p.OnEnable"};
  EXPECT_EQ(Events(), want);
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(Objects, ChildTransformFollowsParent) {
  GameObject *parent = nullptr, *child = nullptr;
  SceneManager::Register("S", [&] {
    parent = MakeProbe("p");
    child = MakeProbe("c");
    child->SetParent(parent);
  });
  Engine::Boot("S");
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
  EXPECT_EQ(t->ref().index, r.index);
  EXPECT_FALSE(r.get());
}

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

struct Director : Behaviour {
  static Ref<Director> instance;
  void Awake() override { instance = Ref<Director>(this); }
};
Ref<Director> Director::instance;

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

TEST_F(Objects, UnknownSceneIsLoggedAndNothingChanges) {
  SceneManager::Register("A", [] { MakeProbe("a"); });
  Engine::Boot("A");
  SceneManager::LoadScene("Nowhere");
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(SceneManager::activeScene(), "A");
  EXPECT_TRUE(FindObject("a"));
  EXPECT_TRUE(Log::Contains("Nowhere"));
}

}  // namespace
