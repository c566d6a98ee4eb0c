// The object pools: built once with the scene, handed out by kind name.
#include "projectiles/bullet.h"
#include "projectiles/item.h"
#include "game/game_fixture.h"
#include "platform/data.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace svtest {
namespace {

// The clock is quiet from the start because ships it released would be taken from the same pools
// and upset the counts and the order the tests check.
class ObjectPools : public GameTest {
 protected:
  void SetUp() override {
    Boot();
    QuietClock();
  }
};

TEST_F(ObjectPools, SceneBuildsEveryKindFromItsTemplateAllInactive) {
  int total = 0;
  ASSERT_EQ(pools().kinds.size(), 29u);
  for (const ObjectManager::Kind& kind : pools().kinds) {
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
  // The first total adds up the sizes in the kind table and the second is the manager's own count.
  // Both are fixed here, so changing the size of a pool means changing this number too.
  EXPECT_EQ(total, 2078);
  EXPECT_EQ(pools().pooledCount(), 2078);
}

TEST_F(ObjectPools, MembersCarryTheTagTheirKindIsRecognisedBy) {
  struct Case { const char* kind; const char* tag; };
  for (Case c : {Case{"Enemy0", "Enemy"}, Case{"Enemy11", "Enemy"}, Case{"ItemShield", "Item"},
                 Case{"EnemyBulletB", "EnemyBullet"}, Case{"BossBulletB", "EnemyBullet"},
                 Case{"PlayerBulletA", "PlayerBullet"}, Case{"FollowerBullet", "PlayerBullet"}}) {
    // GetPool reaches a member without activating it, so the tag is checked on an object that has
    // not been in play.
    sv::GameObject* o = pools().GetPool(c.kind).front().get();
    EXPECT_TRUE(o->CompareTag(c.tag)) << c.kind;
  }
}

// What each kind's members carry so the code that meets them can use them:
// ships their Enemy with a normal and a hit-flash look, pick-ups the type they
// give, bullets their Bullet.
TEST_F(ObjectPools, EveryMemberCarriesTheBehaviourOfItsKind) {
  struct Case { const char* kind; const char* itemType; };
  for (Case c : {Case{"ItemCoin", "Coin"}, Case{"ItemBoom", "Boom"}, Case{"ItemPower", "Power"},
                 Case{"ItemBlueLaser", "BlueLaser"}, Case{"ItemRedLaser", "RedLaser"},
                 Case{"ItemShield", "Shield"}}) {
    sv::GameObject* o = pools().GetPool(c.kind).back().get();
    Item* item = o->GetComponent<Item>();
    ASSERT_TRUE(item) << c.kind;
    EXPECT_EQ(item->type, c.itemType) << c.kind;
    EXPECT_TRUE(o->body()) << c.kind;
  }
  for (const ObjectManager::Kind& kind : pools().kinds) {
    sv::GameObject* o = pools().GetPool(kind.name).back().get();
    std::string name(kind.name);
    // Bullet names such as "EnemyBulletA" begin with "Enemy" too, so the second condition keeps
    // them out. "Enemy0" takes this branch, "EnemyBulletA" and "BossBulletB" the next one, and the
    // pick-ups neither, as they were checked above.
    if (name.rfind("Enemy", 0) == 0 && name.find("Bullet") == std::string::npos) {
      Enemy* e = o->GetComponent<Enemy>();
      ASSERT_TRUE(e) << name;
      EXPECT_TRUE(o->CompareTag("Enemy")) << name;
      ASSERT_TRUE(o->sprite()) << name;
      ASSERT_EQ(e->sprites.size(), 2u) << name;
      EXPECT_EQ(e->sprites[0], o->sprite()->sprite) << name;
      // Must hold before the next line, which reads the picture's name through this pointer.
      ASSERT_TRUE(sv::Sprites::Get(e->sprites[0])) << name;
      // The hit-flash look is paired by name: a picture called "ship" needs one called "ship_hit".
      EXPECT_EQ(e->sprites[1], sv::Sprites::Find(sv::Sprites::Get(e->sprites[0])->name + "_hit")) << name;
      EXPECT_NE(e->sprites[1], e->sprites[0]) << name;
      EXPECT_NE(e->explosion, sv::kNoTemplate) << name;
      // Compares two conditions, so it fails both ways: for a type 3 ship whose pool does not hold
      // two, and for another ship whose pool does.
      EXPECT_EQ(e->type == 3, kind.size == 2) << name;  // the bosses' pools hold two
    } else if (name.find("Bullet") != std::string::npos) {
      EXPECT_TRUE(o->GetComponent<Bullet>()) << name;
      EXPECT_TRUE(o->body()) << name;
    }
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

  // Only the fourth member is freed, so the next request must return that one and the request
  // after it must find nothing again.
  pool[3].get()->SetActive(false);
  EXPECT_EQ(pools().MakeObj("Enemy0"), pool[3].get());
  EXPECT_EQ(pools().MakeObj("Enemy0"), nullptr);
}

TEST_F(ObjectPools, ExhaustedPoolChangesNoMember) {
  std::vector<sv::Vec3> places;
  for (int i = 0; i < 10; ++i) {
    sv::GameObject* o = pools().MakeObj("Enemy0");
    // Each member gets its own x, from 0 to 9, so one that was moved or reused by the failed
    // request would show up below.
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
  b->body()->AddImpulse({0, 4});
  Step(3);
  // Read after three frames of flight, so it is the place where the bullet left play and not the
  // place where it was first put.
  sv::Vec3 left = b->position();
  b->SetActive(false);
  sv::GameObject* again = pools().MakeObj("EnemyBulletA");
  ASSERT_EQ(again, b);
  // The old position is kept but the speed is not. Whoever takes a member must therefore place it,
  // as LaunchEnemy does.
  EXPECT_EQ(again->position(), left);
  EXPECT_EQ(again->body()->velocity, sv::Vec2(0, 0));
}

TEST_F(ObjectPools, AMemberHasRunItsActivationWhenHandedOut) {
  sv::GameObject* coin = pools().MakeObj("ItemCoin");
  // No frame has run since MakeObj, so the fall speed was set inside that call.
  EXPECT_EQ(coin->body()->velocity, sv::Vec2(0, -1.5f));
  Enemy* e = pools().MakeObj("Enemy1")->GetComponent<Enemy>();
  EXPECT_EQ(e->health, 60);
  // A worn-down value, so that the 60 seen after the next activation must have been filled in
  // again. The same ship comes back because it is the lowest free member.
  e->health = 3;
  e->gameObject().SetActive(false);
  ASSERT_EQ(pools().MakeObj("Enemy1"), &e->gameObject());
  EXPECT_EQ(e->health, 60);
}

// A spinning bullet turns a fixed 10 degrees every frame, whatever the frame
// time, even while the game is paused; the others keep their angle.
TEST_F(ObjectPools, SpinningBulletsTurnTenDegreesEachFrame) {
  struct Case { const char* kind; bool spin; float frameTime; float scale; int frames; };
  // Six frames give 60 degrees at both 1/60 and 1/30 of a second, where a turn based on time would
  // double. Four frames at time scale 0 still give 40.
  for (Case c : {Case{"EnemyBulletB", true, 1.0f / 60, 1, 6}, Case{"EnemyBulletB", true, 1.0f / 30, 1, 6},
                 Case{"BossBulletA", true, 1.0f / 60, 0, 4}, Case{"EnemyBulletA", false, 1.0f / 60, 1, 6},
                 Case{"PlayerBulletA", false, 1.0f / 30, 1, 6}}) {
    sv::GameObject* b = pools().MakeObj(c.kind);
    b->GetComponent<Bullet>()->isRotate = c.spin;
    b->SetPosition({0, 0, 0});
    b->SetAngle(20);
    Step();  // the member's first frame after being handed out
    // Measured after the first frame, so whatever that frame did to the angle is left out of the
    // difference.
    float before = b->localAngle;
    sv::Time::SetTimeScale(c.scale);
    // Calls the engine directly because Step always uses kDt, and these cases need their own frame
    // time.
    for (int i = 0; i < c.frames; ++i) sv::Engine::Frame(c.frameTime);
    sv::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(b->localAngle - before, c.spin ? 10.0f * c.frames : 0.0f) << c.kind << " " << c.frameTime;
    if (!c.spin) {
      EXPECT_FLOAT_EQ(b->localAngle, 20) << c.kind;
    }
    // Frees the member, so the next case of the same kind gets it back; isRotate and the angle are
    // therefore set afresh in each case.
    b->SetActive(false);
  }
}

// Bullets and pick-ups leave play in the contact with the outer frame.
TEST_F(ObjectPools, BulletsAndPickUpsLeaveAtTheOuterFrame) {
  sv::GameObject* frame = sv::FindObject("BorderBottom");
  ASSERT_TRUE(frame);
  ASSERT_TRUE(frame->CompareTag("BorderBullet"));
  for (const char* kind : {"EnemyBulletA", "BossBulletB", "PlayerBulletA", "FollowerBullet", "ItemCoin",
                           "ItemShield"}) {
    sv::GameObject* o = pools().MakeObj(kind);
    o->SetPosition({1, 0, 0});
    // Activation gives a pick-up its fall, so the speed is cleared to keep each member in place
    // for the check inside the field.
    o->body()->velocity = {0, 0};
    Step(3);
    EXPECT_TRUE(o->activeSelf()) << kind;  // inside the field nothing happens
    o->SetPosition(frame->position());
    // The frame is exactly one fixed step long, and the member has to be gone after that single
    // frame of contact.
    sv::Engine::Frame(sv::Time::kFixedStep);
    EXPECT_FALSE(o->activeSelf()) << kind;
  }
}

// A pick-up's fall is set anew on every activation and takes it out through
// the bottom of the frame at 1.5 units a second.
TEST_F(ObjectPools, PickUpsFallAtOneAndAHalfUntilTheyLeave) {
  PassiveShip();  // the item falls past the ship
  sv::GameObject* frame = sv::FindObject("BorderBottom");
  ASSERT_TRUE(frame && frame->collider());
  sv::GameObject* item = pools().MakeObj("ItemPower");
  // Taken out of play and given a foreign speed, so that the fall checked after the next MakeObj
  // can only come from the activation.
  item->SetActive(false);
  item->body()->velocity = {2, 3};  // whatever moved it before
  ASSERT_EQ(pools().MakeObj("ItemPower"), item);
  EXPECT_EQ(item->body()->velocity, sv::Vec2(0, -1.5f));
  item->SetPosition({0.5f, 4.5f, 0});
  // The item's lower edge meets the frame's upper edge.
  float meet = frame->position().y + frame->collider()->size.y * frame->lossyScale().y / 2 +
               item->collider()->size.y * item->lossyScale().y / 2;
  // Distance over speed: if the edges met at y = -6, the fall would be 10.5 units and take 7
  // seconds, with the checks at 6.9 and 7.1. The tenth on each side is six frames of slack.
  float seconds = (4.5f - meet) / 1.5f;
  RunSeconds(seconds - 0.1f);
  EXPECT_TRUE(item->activeSelf());
  // The sideways speed of 2 set earlier must have left no drift.
  EXPECT_NEAR(item->position().x, 0.5f, 1e-5f);
  RunSeconds(0.2f);
  EXPECT_FALSE(item->activeSelf());
}

TEST_F(ObjectPools, GetPoolShowsEveryMemberAndChangesNone) {
  pools().MakeObj("ItemCoin");
  pools().MakeObj("ItemCoin");
  const auto& pool = pools().GetPool("ItemCoin");
  ASSERT_EQ(pool.size(), 20u);
  EXPECT_EQ(ActiveCount("ItemCoin"), 2);
  // targetPool points into the manager's own pools, at the kind asked for last; it is not a copy.
  EXPECT_EQ(pools().targetPool, &pools().pools[pools().FindKind("ItemCoin")]);
}

TEST_F(ObjectPools, UnknownKindHandsOutNothingAndSaysSo) {
  pools().MakeObj("ItemBoom");
  // Names must match exactly: a small first letter or a trailing space is enough to make a kind
  // unknown.
  for (const char* kind : {"enemy0", "Enemy16", "", "ItemCoin "}) {
    sv::Log::ClearBuffer();
    size_t before = sv::Engine::objectCount();
    EXPECT_EQ(pools().MakeObj(kind), nullptr) << kind;
    EXPECT_TRUE(pools().GetPool(kind).empty()) << kind;
    // One line from MakeObj and one from GetPool, so each call reports the unknown name once.
    EXPECT_EQ(sv::Log::Count("ObjectManager: unknown object kind \"" + std::string(kind) + "\""), 2);
    // An unknown kind must not lead to a new object being created.
    EXPECT_EQ(sv::Engine::objectCount(), before);
  }
  EXPECT_EQ(ActiveCount("ItemBoom"), 1);  // the last good pool is left alone
  EXPECT_EQ(pools().targetPool, &pools().pools[pools().FindKind("ItemBoom")]);
}

}  // namespace
}  // namespace svtest
