/*
 * Plays the game from what is drawn, turning each frame's draw list into a sight and then into the
 * moves of one finger. Play gives the finger away in a fixed order: a tap under way, a panel's
 * tap, the bomb, and last the drag that steers. Tracking and the notes on the ship are updated
 * before any of these can return, so they miss no frame. The conversions to pixels use the latest
 * sight, so Look has to come first.
 */
#include "autoplay/autoplayer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace sv::autoplay {

namespace {
constexpr float kTranslucent = 0.75f;  // a new ship is drawn half transparent while it cannot be hurt
}

void InputSink::Down(Vec2 px) { Input::PointerDown(px); }
void InputSink::Move(Vec2 px) { Input::PointerMove(px); }
void InputSink::Up(Vec2 px) { Input::PointerUp(px); }

// The parts are built from the member config_, not the moved-from parameter, so config_ must be
// declared before them in the class.
Autoplayer::Autoplayer(AutoplayConfig config, PointerSink& sink)
    : config_(std::move(config)),
      kinds_(config_),
      tracker_(config_.play.historySeconds, config_.play.trackGate),
      steering_(config_),
      panels_(config_),
      finger_(sink) {}

void Autoplayer::Frame(float dt) { Play(CollectDrawList(), dt); }

// The view is twice orthoSize units high: 1000 pixels at orthoSize 5 make 100 pixels per unit.
float Autoplayer::PixelsPerUnit() const { return Screen::viewRect().h / (2 * sight_.orthoSize); }

Vec2 Autoplayer::WorldToScreen(Vec2 w) const {
  Screen::Rect r = Screen::viewRect();
  // Both axes are first scaled to run from -1 to 1 across the view. With the camera at height 0
  // and orthoSize 5, a height of 2.5 gives 0.5, which lands three quarters of the way up.
  float nx = (w.x - sight_.camera.x) / (sight_.orthoSize * Screen::kAspect);
  float ny = (w.y - sight_.camera.y) / sight_.orthoSize;
  return {r.x + (nx + 1) * 0.5f * r.w, r.y + (ny + 1) * 0.5f * r.h};
}

PixelRect Autoplayer::Safe() const {
  Screen::Rect r = Screen::viewRect();
  float m = config_.play.edgeMargin * r.h;
  return {r.x + m, r.y + m, r.x + r.w - m, r.y + r.h - m};
}

// The thumb goes down in the lower middle of the view, set back against the
// way the ship is heading so the drag has room, and never on a control.
Vec2 Autoplayer::GripPoint(Vec2 heading) const {
  Screen::Rect r = Screen::viewRect();
  const PixelRect safe = Safe();
  Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * (0.5f + config_.play.gripOffsetY)};
  Vec2 back = heading * (-config_.play.regripShift * r.h);
  std::vector<PixelRect> keepOff;
  auto add = [&](const SeenUI& u) {
    Vec2 a = UI::CanvasToScreen(u.center - u.size * 0.5f), b = UI::CanvasToScreen(u.center + u.size * 0.5f);
    float pad = 0.02f * r.h;
    keepOff.push_back({a.x - pad, a.y - pad, b.x + pad, b.y + pad});
  };
  for (const SeenUI& u : sight_.ui)
    if (!u.isText && std::find(config_.avoid.begin(), config_.avoid.end(), u.label) != config_.avoid.end()) add(u);
  for (const SeenUI& u : panels_.controls()) add(u);
  // In order of preference: set back against the heading, the same point mirrored left to right,
  // the middle, then a quarter of the way across.
  const Vec2 tries[] = {centre + back, Vec2{2 * centre.x - (centre.x + back.x), centre.y + back.y}, centre,
                        Vec2{r.x + r.w * 0.25f, centre.y}};
  for (Vec2 p : tries) {
    // Clamping comes before the test, since it can push a point onto a control.
    p = {std::clamp(p.x, safe.x0, safe.x1), std::clamp(p.y, safe.y0, safe.y1)};
    bool clear = true;
    for (const PixelRect& k : keepOff) clear = clear && !k.Contains(p);
    if (clear) return p;
  }
  return centre;
}

void Autoplayer::Follow(float dt) {
  if (!sight_.shipSeen) {
    shipWasSeen_ = false;
    return;
  }
  // A ship that reappears counts as a new one, so its hits and its translucent time start from
  // zero.
  if (!shipWasSeen_) {
    hits_ = 0;
    translucentFor_ = 0;
  }
  shipWasSeen_ = true;
  // Only the start of a flash counts, so one that lasts several frames is a single hit.
  if (sight_.shipFlash && !flashWas_) ++hits_;
  flashWas_ = sight_.shipFlash;
  if (sight_.ship.alpha < kTranslucent) {
    translucentFor_ += dt;
    // With a window of 3 seconds, a ship translucent for 1 second has 2 left; turning opaque ends
    // the protection at once.
    safeFor_ = std::max(0.f, config_.play.safeWindow - translucentFor_);
  } else {
    translucentFor_ = 0;
    safeFor_ = 0;
  }
}

void Autoplayer::Play(const DrawList& list, float dt) {
  sight_ = Look(list, kinds_, config_);
  const std::vector<Tracked>& things = tracker_.Update(sight_.things, dt);
  // A camera position seen on two frames running becomes the new rest, so a lasting move stops
  // counting as a shake.
  if (!cameraSeen_ || sight_.camera == lastCamera_) restCamera_ = sight_.camera;
  const bool shaking = !(sight_.camera == restCamera_);
  cameraSeen_ = true;
  lastCamera_ = sight_.camera;
  Follow(dt);
  if (finger_.Frame(dt)) return;  // a tap under way has the thumb
  std::optional<PanelTap> tap = panels_.Decide(sight_, dt);
  if (tap) {
    finger_.Tap(UI::CanvasToScreen(tap->canvas), tap->hold);
    // The earlier call this frame came before the tap was set, so the finger is run again.
    finger_.Frame(dt);
    return;
  }
  choice_ = SteerChoice{};
  if (panels_.panelUp() || sight_.covered || !sight_.shipSeen) {
    finger_.Lift();
    steering_.Reset();
    return;
  }
  choice_ = steering_.Choose({sight_.ship.pos, sight_.shielded, safeFor_, hits_, sight_.bombs}, things, dt);
  if (choice_.bomb) {
    for (const SeenUI& u : sight_.ui) {
      if (u.isText || u.label != config_.bombButton) continue;
      finger_.Tap(UI::CanvasToScreen(u.center), config_.play.bombHold);
      finger_.Frame(dt);
      // Steering is told only after the button was found and tapped; without a button in sight the
      // ship steers on.
      steering_.Bombed();
      return;
    }
  }
  float speed = std::sqrt(choice_.velocity.x * choice_.velocity.x + choice_.velocity.y * choice_.velocity.y);
  // The threshold avoids dividing by zero; a ship at rest gets no heading, and so no set-back of
  // the grip.
  Vec2 heading = speed > 1e-6f ? choice_.velocity * (1.0f / speed) : Vec2{0, 0};
  // While the screen shakes a drag lands off by the shake: the thumb holds still.
  Vec2 delta = shaking ? Vec2{0, 0} : choice_.velocity * (dt * PixelsPerUnit());
  finger_.Steer(delta, GripPoint(heading), Safe());
}

std::unique_ptr<Autoplayer> MakeAutoplayer(PointerSink& sink, std::string& error) {
  auto config = LoadAutoplayConfig(Resources::root() + "/autoplay.json", error);
  // The loader has already filled error, so null is all the caller needs to tell failure.
  if (!config) return nullptr;
  return std::make_unique<Autoplayer>(std::move(*config), sink);
}

}  // namespace sv::autoplay
