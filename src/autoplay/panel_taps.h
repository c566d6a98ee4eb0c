// The panels' controls, tapped as a person would: a control named in the
// table is looked at for a moment once it shows (and whatever it needs shows
// with it), then tapped at its centre. A control offered again and again
// (the advert button) may be passed over on all but every n-th offer; the
// next line of the table then has its turn.
#pragma once
#include <optional>
#include <vector>

#include "autoplay/autoplay_config.h"
#include "autoplay/sight.h"

namespace sv::autoplay {

struct PanelTap {
  Vec2 canvas;  // where to tap, canvas units
  float hold = 0.1f;
  int rule = -1;
};

class PanelTaps {
 public:
  explicit PanelTaps(const AutoplayConfig& config);
  // What to tap this frame, if anything.
  std::optional<PanelTap> Decide(const Sight& sight, float dt);
  // A panel is up that will be tapped: the ship is left alone meanwhile.
  bool panelUp() const { return panelUp_; }
  // The canvas rectangles of the controls named in the table, as seen now.
  const std::vector<SeenUI>& controls() const { return controls_; }

 private:
  struct RuleState {
    bool offered = false;   // the control showed on the last look
    bool chosen = false;    // this offer is taken
    int offers = 0;
    int taps = 0;           // taps on this offer
    float seenFor = 0;      // seconds this offer has been looked at
    float sinceTap = 1e9f;  // seconds since this line last tapped
  };
  const AutoplayConfig& config_;
  std::vector<RuleState> state_;
  bool panelUp_ = false;
  std::vector<SeenUI> controls_;
};

}  // namespace sv::autoplay
