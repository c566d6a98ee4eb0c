#include "player/follower.h"

#include <algorithm>

#include "platform/physics.h"
#include "platform/time.h"
#include "player/player.h"
#include "pools/object_manager.h"

void Follower::Load(const sv::Props& p, sv::Loader& l) {
  maxShotDelay = p.Float("maxShotDelay", maxShotDelay);
  l.Comp(objectManager, p, "objectManager");
  l.Obj(player, p, "player");
  followDelay = p.Int("followDelay", followDelay);
  l.Obj(parent, p, "parent");
}

void Follower::Awake() { parentPos = {}; }

// A drone shown again has forgotten the old trail.
void Follower::OnEnable() { parentPos = {}; }

void Follower::Update() {
  Watch();
  Fire();
  Reload();
}

// Records each new position of the parent. A parent standing still records
// nothing, so the drone stops with it and catches up only as it moves again.
void Follower::Watch() {
  sv::GameObject* p = parent.get();
  if (!p) return;
  sv::Vec3 at = p->position();
  if (std::find(parentPos.begin(), parentPos.end(), at) == parentPos.end()) parentPos.push_back(at);
  size_t lag = followDelay < 0 ? 0 : static_cast<size_t>(followDelay);
  if (parentPos.size() > lag) {
    followPos = parentPos.front();
    parentPos.pop_front();
  } else if (parentPos.size() < lag) {
    followPos = at + sv::Vec3{1, 0, 0};  // rides beside its parent until the trail is long enough
  } else {
    return;
  }
  Follow();
}

void Follower::Follow() { gameObject().SetPosition(followPos); }

void Follower::Fire() {
  sv::GameObject* ship = player.get();
  Player* p = ship ? ship->GetComponent<Player>() : nullptr;
  if ((p && p->isStageFinish) || curShotDelay < maxShotDelay) return;
  curShotDelay = 0;
  ObjectManager* pools = objectManager.get();
  sv::GameObject* b = pools ? pools->MakeObj("FollowerBullet") : nullptr;
  if (!b) return;  // every drone bullet is in flight: this shot is skipped
  b->SetPosition(gameObject().position());
  if (sv::Body* body = b->body()) body->AddImpulse({0, 10});
}

void Follower::Reload() { curShotDelay += sv::Time::deltaTime(); }
