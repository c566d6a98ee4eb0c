#include "autoplay/panel_taps.h"

namespace sv::autoplay {

namespace {
constexpr float kRetap = 1.0f;  // a control that stays after a tap is tapped again no sooner

const SeenUI* Find(const Sight& s, const UiMatch& m) {
  for (const SeenUI& u : s.ui)
    if (m.Matches(u.isText, u.label)) return &u;
  return nullptr;
}
}  // namespace

PanelTaps::PanelTaps(const AutoplayConfig& config) : config_(config), state_(config.panels.size()) {}

std::optional<PanelTap> PanelTaps::Decide(const Sight& sight, float dt) {
  panelUp_ = false;
  controls_.clear();
  std::optional<PanelTap> tap;
  for (size_t i = 0; i < config_.panels.size(); ++i) {
    const PanelRule& rule = config_.panels[i];
    RuleState& st = state_[i];
    st.sinceTap += dt;
    const SeenUI* target = Find(sight, rule.tap);
    bool ready = target != nullptr;
    for (const UiMatch& m : rule.when) ready = ready && Find(sight, m);
    for (const UiMatch& m : rule.unless) ready = ready && !Find(sight, m);
    if (target) controls_.push_back(*target);
    if (!ready) {
      st.offered = false;
      st.seenFor = 0;
      continue;
    }
    if (!st.offered) {
      st.offered = true;
      st.seenFor = 0;
      ++st.offers;
      st.taps = 0;
      st.chosen = st.offers % rule.every == 0;
    }
    // A control that does nothing however often it is tapped (an advert that
    // never comes) is given up, and the next line has its turn.
    if (rule.tries > 0 && st.taps >= rule.tries && st.sinceTap >= kRetap) st.chosen = false;
    panelUp_ = true;
    if (!st.chosen || tap) continue;  // passed over, or a line above taps first
    st.seenFor += dt;
    if (st.seenFor < rule.wait || st.sinceTap < kRetap) {
      tap = PanelTap{{}, 0, -1};  // looking at it: nothing below taps meanwhile
      continue;
    }
    st.seenFor = 0;
    st.sinceTap = 0;
    ++st.taps;
    tap = PanelTap{target->center, rule.hold, static_cast<int>(i)};
  }
  if (tap && tap->rule < 0) return std::nullopt;
  return tap;
}

}  // namespace sv::autoplay
