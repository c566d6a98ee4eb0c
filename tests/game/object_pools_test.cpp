// The object pools: built once with the scene, handed out by kind name.
#include "game/game_fixture.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "pools/object_kinds.h"

namespace svtest {
namespace {

class ObjectPools : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
  }
};

TEST_F(ObjectPools, SceneBuildsEveryKindFromItsTemplateAllInactive) {
  int total = 0;
  for (const ObjectKind& kind : kObjectKinds) {
    const auto& pool = pools().GetPool(kind.name);
    ASSERT_EQ(static_cast<int>(pool.size()), kind.size) << kind.name;
    for (sv::ObjRef r : pool) {
      sv::GameObject* o = r.get();
      ASSERT_TRUE(o) << kind.name;
      EXPECT_FALSE(o->activeSelf()) << kind.name;
      EXPECT_EQ(o->name, kind.name);
      EXPECT_EQ(o->parent(), nullptr);
    }
    total += kind.size;
  }
  EXPECT_EQ(total, 2078);
  EXPECT_EQ(pools().pooledCount(), 2078);
}

TEST_F(ObjectPools, MembersCarryTheTagTheirKindIsRecognisedBy) {
  struct Case { const char* kind; const char* tag; };
  for (Case c : {Case{"Enemy0", "Enemy"}, Case{"Enemy11", "Enemy"}, Case{"ItemShield", "Item"},
                 Case{"EnemyBulletB", "EnemyBullet"}, Case{"BossBulletB", "EnemyBullet"},
                 Case{"PlayerBulletA", "PlayerBullet"}, Case{"FollowerBullet", "PlayerBullet"}}) {
    sv::GameObject* o = pools().GetPool(c.kind).front().get();
    EXPECT_TRUE(o->CompareTag(c.tag)) << c.kind;
  }
}

TEST_F(ObjectPools, HandsOutTheLowestFreeMemberActive) {
  const auto& pool = pools().GetPool("Enemy0");
  for (int i = 0; i < 10; ++i) {
    sv::GameObject* o = pools().MakeObj("Enemy0");
    ASSERT_EQ(o, pool[i].get());
    EXPECT_TRUE(o->activeSelf());
  }
  EXPECT_EQ(pools().MakeObj("Enemy0"), nullptr);  // all ten in play
  EXPECT_EQ(ActiveCount("Enemy0"), 10);

  pool[3].get()->SetActive(false);
  EXPECT_EQ(pools().MakeObj("Enemy0"), pool[3].get());
  EXPECT_EQ(pools().MakeObj("Enemy0"), nullptr);
}

TEST_F(ObjectPools, ExhaustedPoolChangesNoMember) {
  std::vector<sv::Vec3> places;
  for (int i = 0; i < 10; ++i) {
    sv::GameObject* o = pools().MakeObj("Enemy0");
    o->SetPosition({static_cast<float>(i), 1, 0});
    places.push_back(o->position());
  }
  EXPECT_EQ(pools().MakeObj("Enemy0"), nullptr);
  const auto& pool = pools().GetPool("Enemy0");
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(pool[i].get()->activeSelf());
    EXPECT_EQ(pool[i].get()->position(), places[i]);
  }
}

TEST_F(ObjectPools, AMemberComesBackWhereItLeftAndAtRest) {
  sv::GameObject* b = pools().MakeObj("EnemyBulletA");
  b->SetPosition({1.5f, -2, 0});
  b->body->AddImpulse({0, 4});
  Step(3);
  sv::Vec3 left = b->position();
  b->SetActive(false);
  sv::GameObject* again = pools().MakeObj("EnemyBulletA");
  ASSERT_EQ(again, b);
  EXPECT_EQ(again->position(), left);
  EXPECT_EQ(again->body->velocity, sv::Vec2(0, 0));
}

TEST_F(ObjectPools, GetPoolShowsEveryMemberAndChangesNone) {
  pools().MakeObj("ItemCoin");
  pools().MakeObj("ItemCoin");
  const auto& pool = pools().GetPool("ItemCoin");
  ASSERT_EQ(pool.size(), 20u);
  EXPECT_EQ(ActiveCount("ItemCoin"), 2);
  EXPECT_EQ(pools().targetPool, &pools().itemCoin);
}

TEST_F(ObjectPools, UnknownKindHandsOutNothingAndSaysSo) {
  pools().MakeObj("ItemBoom");
  for (const char* kind : {"enemy0", "Enemy16", "", "ItemCoin "}) {
    sv::Log::ClearBuffer();
    size_t before = sv::Engine::objectCount();
    EXPECT_EQ(pools().MakeObj(kind), nullptr) << kind;
    EXPECT_TRUE(pools().GetPool(kind).empty()) << kind;
    EXPECT_EQ(sv::Log::Count("ObjectManager: unknown object kind \"" + std::string(kind) + "\""), 2);
    EXPECT_EQ(sv::Engine::objectCount(), before);
  }
  EXPECT_EQ(ActiveCount("ItemBoom"), 1);  // the last good pool is left alone
  EXPECT_EQ(pools().targetPool, &pools().itemBoom);
}

}  // namespace
}  // namespace svtest
