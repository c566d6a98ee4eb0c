// Gathers what the renderer draws this frame from the live objects.
#include <algorithm>

#include "platform/camera.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "platform/world_internal.h"

namespace sv {

namespace {
// The object's own groupAlpha counts too, and the factors multiply up to the root: 0.5 under a
// parent of 0.5 gives 0.25, and a zero anywhere hides all below it.
float GroupAlpha(const GameObject* o) {
  float a = 1;
  for (; o; o = o->parent()) a *= o->groupAlpha;
  return a;
}

// Walks depth first, so an object's entries come before its children's; an inactive object cuts
// off its whole subtree.
void CollectUI(GameObject* o, DrawList& out, std::vector<DrawUI>& world) {
  if (!o->activeSelf()) return;
  if (auto* rect = o->GetComponent<UIRect>()) {
    float alpha = GroupAlpha(o);
    Vec2 s = o->lossyScale();
    Vec2 size{rect->size.x * s.x, rect->size.y * s.y};
    Vec2 c = rect->center();
    auto& dst = rect->world ? world : out.ui;
    if (auto* img = o->GetComponent<UIImage>()) {
      Color col = img->color;
      col.a *= alpha;
      dst.push_back({DrawUI::Image, img->sprite, nullptr, c, size, col, img->fillAmount, 0, 0, rect->world, rect->layer});
    }
    if (auto* t = o->GetComponent<UIText>()) {
      Color col = t->color;
      col.a *= alpha;
      // Holds a pointer to the component's own string, so the entry is good only while that UIText
      // lives.
      dst.push_back({DrawUI::Text, kNoSprite, &t->text, c, size, col, 1, t->fontSize * s.y,
                     static_cast<int>(t->align), rect->world, rect->layer});
    }
  }
  for (ObjRef k : o->children())
    if (GameObject* c = k.get()) CollectUI(c, out, world);
}
}  // namespace

const DrawList& CollectDrawList() {
  // One list reused by every call: the returned reference shows the new contents after the next
  // call.
  static DrawList* list = new DrawList();
  DrawList& out = *list;
  out.sprites.clear();
  out.ui.clear();
  std::vector<DrawUI> world;
  for (auto& slot : W().slots) {
    GameObject* o = slot.obj.get();
    if (!o || World::Removing(o)) continue;
    if (o->sprite() && o->sprite()->visible && o->sprite()->sprite != kNoSprite && o->activeInHierarchy()) {
      Vec2 s = o->lossyScale();
      Color c = o->sprite()->color;
      out.sprites.push_back({o->sprite()->sprite, o->position(), o->angle(), s, c, o->sprite()->layer, o->sprite()->order});
    }
    // Only roots start a walk, since CollectUI reaches the children itself; starting from each
    // object would list nested controls repeatedly.
    if (!o->parent() && o->activeSelf()) CollectUI(o, out, world);
  }
  // Stable, so sprites equal in layer and order keep their slot order from frame to frame.
  std::stable_sort(out.sprites.begin(), out.sprites.end(), [](const DrawSprite& a, const DrawSprite& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });
  std::stable_sort(out.ui.begin(), out.ui.end(), [](const DrawUI& a, const DrawUI& b) { return a.layer < b.layer; });
  // Put in front after the sort, so world entries precede all others whatever their layer and stay
  // in walk order among themselves.
  out.ui.insert(out.ui.begin(), world.begin(), world.end());
  // With no main camera the list keeps the position and size of the last call that had one.
  if (Camera* cam = Camera::main()) {
    out.cameraPos = cam->gameObject().position();
    out.orthoSize = cam->orthographicSize;
  }
  return out;
}

}  // namespace sv
