// The engine loop, one frame at a time, and what a report or benchmark may
// ask of the world as a whole.
#include <algorithm>

#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/time.h"
#include "platform/world.h"
#include "platform/world_internal.h"

namespace sv {

namespace Engine {

void Boot(const std::string& firstScene) {
  auto& w = W();
  w.pendingScene = firstScene;
  World::ChangeScene();
}

void Frame(float unscaledDt) {
  auto& w = W();
  if (unscaledDt < 0) unscaledDt = 0;
  // Before anything moves: what the tap sees of the world is the last frame's end.
  InputTapFrame(unscaledDt);
  w.unscaledDt = unscaledDt;
  float clamped = std::min(unscaledDt, Time::kMaxFrame);
  w.dt = clamped * w.timeScale;
  ++w.frame;

  Ads::Pump(unscaledDt);
  InputBeginFrame();
  InputHandleUI();

  // What came into play since the last frame starts before it can touch anything.
  World::StartPending();
  w.accumulator += w.dt;
  while (w.accumulator >= Time::kFixedStep) {
    w.accumulator -= Time::kFixedStep;
    PhysicsStep(Time::kFixedStep);
  }

  World::StartPending();  // what a contact handler brought into play
  // Handlers switch objects on and off while it runs. What was switched off
  // in this frame is a hole (or, switched on again, listed anew at the end) and
  // is skipped; what was switched on is appended and waits a frame. Holes are
  // not swept while it runs, so places hold; nothing is removed while it runs,
  // so its behaviours are all there.
  ++w.walking;
  for (size_t i = 0, n = w.active.size(); i < n && i < w.active.size(); ++i) {
    const WorldState::Entry e = w.active[i];
    if (!e.b || !World::Current(e) || !e.b->enabled || !World::Started(e.b)) continue;
    e.b->Update();
  }
  --w.walking;
  World::SweepHoles();
  AnimatorsAdvance(w.dt);

  w.time += w.dt;
  World::RunDue();

  // Both lists keep their room from frame to frame; what a removal asks to
  // remove waits for the next frame's end.
  std::vector<ObjRef> removals = std::move(w.removing);
  removals.swap(w.removeAtFrameEnd);
  for (ObjRef r : removals) World::RemoveNow(r.get());
  removals.clear();
  w.removing = std::move(removals);
  Audio::device().Pump();

  if (w.sceneRequested) World::ChangeScene();
}

size_t objectCount() {
  size_t n = 0;
  for (auto& s : W().slots)
    if (s.obj && !s.obj->beingRemoved()) ++n;
  return n;
}

std::vector<GameObject*> AllObjects() {
  std::vector<GameObject*> out;
  for (auto& s : W().slots)
    if (s.obj && !s.obj->beingRemoved()) out.push_back(s.obj.get());
  return out;
}

bool sceneRunning() { return W().running; }

Clock clock() {
  const auto& w = W();
  return {w.time, w.accumulator, w.timeScale, w.frame};
}

std::vector<DueItem> Schedule() {
  std::vector<DueItem> out;
  for (const Due& d : W().due.InOrder()) out.push_back({d.at, static_cast<int>(d.kind), Follow(d.obj)});
  return out;
}

}  // namespace Engine

}  // namespace sv
