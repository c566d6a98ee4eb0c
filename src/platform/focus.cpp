// Menus by keys and pads. The focus lives in the topmost menu: a menu is the
// pressable controls under one top-level object of the scene, and the topmost
// is the one whose highest control lies on the highest layer (under a modal
// layer, only what is on it or above counts). A control with controls inside
// it (a veil that catches taps round its menu) is not one of its items. Left
// and right step through the items in focus order, wrapping; up and down go
// to the next row of items above or below, wrapping, to the one nearest
// across. A menu that appears gets its first item; a key pressed in that
// frame only shows the frame, so nothing is pressed unseen.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/data.h"
#include "platform/focus_frame.h"
#include "platform/focus_internal.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "platform/world_internal.h"

namespace sv {

namespace {
constexpr const char* kFrameTemplate = "FocusFrame";

struct FocusState {
  ObjRef focused;
  ObjRef frame;  // the frame's tree, hung under the focused control while shown
};
FocusState& F() {
  static FocusState* f = new FocusState();
  return *f;
}

struct Entry {
  GameObject* o;
  const UIRect* rect;
  Vec2 centre;
  float halfHeight;
  int row = 0;  // 0 is the top row
};

// Rows by place: a control whose centre lies within half a height of a row's
// first control joins that row.
void AssignRows(std::vector<Entry>& e) {
  std::vector<Entry*> byHeight;
  for (Entry& x : e) byHeight.push_back(&x);
  std::stable_sort(byHeight.begin(), byHeight.end(),
                   [](const Entry* a, const Entry* b) { return a->centre.y > b->centre.y; });
  int row = -1;
  const Entry* first = nullptr;
  for (Entry* x : byHeight) {
    if (!first || first->centre.y - x->centre.y > std::min(first->halfHeight, x->halfHeight)) {
      ++row;
      first = x;
    }
    x->row = row;
  }
}

GameObject* TopLevel(GameObject* o) {
  while (GameObject* p = o->parent()) o = p;
  return o;
}

bool Inside(const GameObject* o, const GameObject* container) {
  for (const GameObject* p = o->parent(); p; p = p->parent())
    if (p == container) return true;
  return false;
}

// The topmost menu's items in focus order.
std::vector<Entry> Scope() {
  std::vector<Entry> all;
  std::vector<std::pair<GameObject*, int>> menus;  // top-level object, its highest item's layer
  for (GameObject* o : W().controls) {
    const UIRect* r = Pressable(*o);
    if (!r || !r->focusable || !r->shortcut.empty()) continue;
    all.push_back({o, r, r->center(), std::abs(r->size.y * o->lossyScale().y) * 0.5f});
    GameObject* menu = TopLevel(o);
    auto it = std::find_if(menus.begin(), menus.end(), [menu](const auto& m) { return m.first == menu; });
    if (it == menus.end()) menus.push_back({menu, r->layer});
    else it->second = std::max(it->second, r->layer);
  }
  int top = INT_MIN;
  for (const auto& m : menus) top = std::max(top, m.second);
  std::erase_if(all, [&](const Entry& x) {
    GameObject* menu = TopLevel(x.o);
    return std::find(menus.begin(), menus.end(), std::pair{menu, top}) == menus.end();
  });
  std::vector<Entry> items;
  for (const Entry& x : all)
    if (std::none_of(all.begin(), all.end(), [&](const Entry& y) { return Inside(y.o, x.o); })) items.push_back(x);
  AssignRows(items);
  std::stable_sort(items.begin(), items.end(), [](const Entry& a, const Entry& b) {
    if (a.rect->focusOrder != b.rect->focusOrder) return a.rect->focusOrder < b.rect->focusOrder;
    if (a.row != b.row) return a.row < b.row;
    return a.centre.x < b.centre.x;
  });
  return items;
}

// The control of the next row up (-1) or down (+1), wrapping, nearest across;
// in a menu of one row, the previous or next control.
size_t RowStep(const std::vector<Entry>& s, size_t at, int dir) {
  int rows = 0;
  for (const Entry& x : s) rows = std::max(rows, x.row + 1);
  const size_t n = s.size();
  if (rows < 2) return (at + n + static_cast<size_t>(dir)) % n;
  const int want = (s[at].row + dir + rows) % rows;
  size_t best = at;
  float bestDx = INFINITY;
  for (size_t i = 0; i < n; ++i) {
    if (s[i].row != want) continue;
    float dx = std::abs(s[i].centre.x - s[at].centre.x);
    if (dx < bestDx) { bestDx = dx; best = i; }
  }
  return best;
}

GameObject* FrameObject() {
  if (GameObject* f = F().frame.get()) return f;
  if (!Components::Known(kFrameTemplate)) Components::Register<FocusFrame>(kFrameTemplate);
  TemplateId t = Templates::Find(kFrameTemplate);  // a missing one is logged once
  GameObject* f = t == kNoTemplate ? nullptr : Instantiate(t, {}, false);
  F().frame = f ? f->ref() : ObjRef{};
  return f;
}

void ShowFrame() {
  GameObject* control = F().focused.get();
  if (!control) {
    if (GameObject* f = F().frame.get(); f && f->activeSelf()) f->SetActive(false);
    return;
  }
  GameObject* f = FrameObject();
  if (!f) return;
  if (f->parent() != control) f->SetParent(control);
  f->localPosition = {};
  const UIRect* rect = control->GetComponent<UIRect>();
  if (auto* look = f->GetComponent<FocusFrame>(); look && rect) look->Fit(rect->size, rect->layer);
  if (!f->activeSelf()) f->SetActive(true);
}

// The focus on a control of the topmost menu: where it was, or its first
// item; none without a menu or for a touch player.
bool Settle(bool keys, const std::vector<Entry>& scope) {
  FocusState& f = F();
  if (!keys || scope.empty()) {
    f.focused = {};
    ShowFrame();
    return false;
  }
  if (std::none_of(scope.begin(), scope.end(), [&](const Entry& e) { return e.o->ref() == f.focused; }))
    f.focused = scope.front().o->ref();
  ShowFrame();
  return true;
}
}  // namespace

MenuStep FocusStep(const MenuKeys& keys) {
  // A touch player sees no focus, and has pressed no key nor stick that a
  // menu could take: nothing to look for (most frames of most games).
  if (!keys.keys) return {false, Settle(false, {})};
  std::vector<Entry> scope = Scope();
  if (scope.empty()) return {false, Settle(true, scope)};
  FocusState& f = F();
  auto it = std::find_if(scope.begin(), scope.end(), [&](const Entry& e) { return e.o->ref() == f.focused; });
  if (it == scope.end()) return {true, Settle(true, scope)};  // a menu appearing: its first item, nothing pressed unseen
  size_t at = static_cast<size_t>(it - scope.begin()), n = scope.size();
  if (keys.down) at = RowStep(scope, at, 1);
  else if (keys.up) at = RowStep(scope, at, -1);
  else if (keys.right) at = (at + 1) % n;
  else if (keys.left) at = (at + n - 1) % n;
  f.focused = scope[at].o->ref();
  if (!(keys.confirm || keys.primary)) return {true, Settle(true, scope)};
  Press(*scope[at].o);
  return {true, FocusSettle(true)};  // the press may have opened another menu or closed this one
}

bool FocusSettle(bool keys) { return Settle(keys, keys ? Scope() : std::vector<Entry>{}); }

void PressShortcut(std::string_view name) {
  GameObject* best = nullptr;
  int bestLayer = INT_MIN;
  for (GameObject* o : W().controls) {
    const UIRect* r = Pressable(*o);
    if (r && r->shortcut == name && r->layer > bestLayer) {
      best = o;
      bestLayer = r->layer;
    }
  }
  if (best) Press(*best);
}

namespace UI {
GameObject* focused() { return F().focused.get(); }
}  // namespace UI

}  // namespace sv
