// The engine's own parts of an object from its description: transform, body,
// collider, sprite, animation, sound, camera and the UI elements. Every value
// starts from the component's own field, so a default lives in one place.
#include <cmath>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/data.h"
#include "platform/data_internal.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace sv {

using nlohmann::json;

namespace {
constexpr const char* kTextOrObject = "a text or an object";

// An absent key leaves its field untouched, because the field's present value is passed as the
// default.
void ReadTransform(GameObject& o, const Props& p) {
  if (const json* t = p.Raw("tag")) {
    if (t->is_string()) o.SetTag(t->get_ref<const std::string&>());
    else p.Wrong("tag", "a text");
  }
  o.localPosition = p.Vec("pos", o.localPosition);
  o.localAngle = p.Float("angle", o.localAngle);
  if (const json* s = p.Raw("scale")) {
    if (s->is_number()) {
      // NAN stands for "no usable number", so in that case the scale stays as it was. A scale of 2
      // becomes {2, 2, 1}: z is not scaled.
      float k = p.Float("scale", NAN);
      if (!std::isnan(k)) o.localScale = {k, k, 1};
    } else if (s->is_array()) {
      o.localScale = p.Vec("scale", o.localScale);
    } else {
      p.Wrong("scale", "a number or a list of 2 or 3 numbers");
    }
  }
}

// The presence of a section is what adds the component, so an empty "body" object still gives a
// Body with its own defaults. Vectors are read with three parts and xy() drops the third.
void ReadPhysics(GameObject& o, const Props& p) {
  if (std::optional<Props> bp = p.Section("body")) {
    auto* body = o.AddComponent<Body>();
    body->mass = bp->Float("mass", body->mass);
    body->velocity = bp->Vec("velocity", body->velocity).xy();
  }
  if (std::optional<Props> cp = p.Section("collider")) {
    auto* col = o.AddComponent<Collider>();
    // The circle decides the shape. With both keys present the box is not read and size keeps its
    // default.
    if (cp->Has("circle")) {  // then a "box" is one key too many
      col->shape = Collider::Shape::Circle;
      col->radius = cp->Float("circle", col->radius);
    } else {
      col->size = cp->Vec("box", col->size).xy();
    }
    col->offset = cp->Vec("offset", col->offset).xy();
  }
}

// The short form is just the sprite's name; the object form can also set layer, order and colour.
// The drawer is added before the form is checked, so a value of the wrong kind is reported but
// still leaves a drawer with its defaults.
void ReadPicture(GameObject& o, const Props& p) {
  if (const json* s = p.Raw("sprite")) {
    auto* sd = o.AddComponent<SpriteDrawer>();
    if (s->is_string()) {
      sd->sprite = p.Sprite("sprite", sd->sprite);
    } else if (s->is_object()) {
      Props sp = p.Child("sprite");
      sd->sprite = sp.Sprite("name", sd->sprite);
      sd->layer = sp.Int("layer", sd->layer);
      sd->order = sp.Int("order", sd->order);
      sd->color = sp.Rgba("color", sd->color);
    } else {
      p.Wrong("sprite", kTextOrObject);
    }
  }
  // Independent of "sprite": an object may have frames without a drawer being added here.
  if (std::optional<Props> fp = p.Section("frames")) {
    auto* an = o.AddComponent<SpriteAnimation>();
    an->frames = fp->SpriteList("names", an->frames);
    an->fps = fp->Float("fps", an->fps);
    an->loop = fp->Bool("loop", an->loop);
  }
}

void ReadSoundAndCamera(GameObject& o, const Props& p) {
  if (std::optional<Props> sp = p.Section("sound")) {
    auto* src = o.AddComponent<SoundSource>();
    src->clip = sp->Clip("clip", src->clip);
    src->loop = sp->Bool("loop", src->loop);
    src->volume = sp->Float("volume", src->volume);
  }
  if (std::optional<Props> cp = p.Section("camera")) {
    auto* cam = o.AddComponent<Camera>();
    cam->orthographicSize = cp->Float("size", cam->orthographicSize);
  }
}

void ReadText(GameObject& o, const Props& p) {
  const json* t = p.Raw("text");
  if (!t) return;
  // Added before the value's kind is known, so a wrong kind still leaves an empty default text
  // element on the object.
  auto* text = o.AddComponent<UIText>();
  if (t->is_string()) {
    text->text = p.Str("text", text->text);
    return;
  }
  if (!t->is_object()) {
    p.Wrong("text", kTextOrObject);
    return;
  }
  Props tp = p.Child("text");
  text->text = tp.Str("text", text->text);
  text->fontSize = tp.Float("size", text->fontSize);
  text->color = tp.Rgba("color", text->color);
  if (const json* a = tp.Raw("align")) {
    // An align that is not a text turns into an empty view. That matches none of the three names
    // and so ends in the same report as a misspelt one, with the alignment unchanged.
    std::string_view s = a->is_string() ? std::string_view(a->get_ref<const std::string&>()) : std::string_view();
    if (s == "left") text->align = UIText::Align::Left;
    else if (s == "center") text->align = UIText::Align::Center;
    else if (s == "right") text->align = UIText::Align::Right;
    else tp.Wrong("align", "\"left\", \"center\" or \"right\"");
  }
}

// An "@Object.Method" binding; an absent one binds nothing.
void ReadBinding(Loader& l, MethodBinding& b, const Props& p, std::string_view key) {
  // The binding is passed by reference down to Loader::Binding, which fills in its target later,
  // so it must be a field of a component that stays in place until Resolve.
  const json* v = p.Raw(key);
  if (!v) return;
  if (v->is_string()) l.Binding(b, v->get<std::string>());
  else p.Wrong(key, "a text (\"@Object.Method\")");
}

// Each trigger's keys [time, alpha] or [time, alpha, scale]; a clip with a
// bad key is left out whole.
void ReadAnimator(GameObject& o, const Props& p) {
  const json* a = p.Raw("animator");
  if (!a) return;
  // Checked before AddComponent, unlike in the sprite and text readers, so a wrong kind adds
  // nothing.
  if (!a->is_object()) {
    p.Wrong("animator", "an object", "no animator is added");
    return;
  }
  auto* an = o.AddComponent<Animator>();
  Props ap = p.Child("animator");
  for (auto& [trigger, keys] : a->items()) {
    ap.Raw(trigger);
    AnimClip clip;
    bool ok = keys.is_array();
    // ok is part of the loop condition, so reading stops at the first bad key. An empty list
    // passes and gives a clip without keys.
    for (size_t i = 0; ok && i < keys.size(); ++i) {
      const json& k = keys[i];
      // The 1 is the scale for keys of two numbers: [0.2, 1] becomes time 0.2, alpha 1, scale 1.
      AnimKey key{0, 0, 1};
      ok = k.is_array() && k.size() >= 2 && k.size() <= 3 && ReadFloat(k[0], key.t) && ReadFloat(k[1], key.alpha) &&
           (k.size() < 3 || ReadFloat(k[2], key.scale));
      clip.keys.push_back(key);
    }
    if (ok) an->clips[trigger] = std::move(clip);
    else ap.Wrong(trigger, "a list of keys [time, alpha] or [time, alpha, scale]", "the clip is left out");
  }
}
}  // namespace

// Each part is read on its own, so one that is wrong does not keep the others from being added.
// Bindings met on the way get their targets in Loader::Resolve, once the objects they name exist.
void Loader::ReadBuiltins(GameObject& o, const Props& p) {
  ReadTransform(o, p);
  ReadPhysics(o, p);
  ReadPicture(o, p);
  ReadSoundAndCamera(o, p);
  if (p.Has("rect")) {
    auto* rect = o.AddComponent<UIRect>();
    // "rect" is itself the size. World, layer, focus and shortcut are keys beside it on the
    // object, not inside it, and without a "rect" they are not read here.
    rect->size = p.Vec("rect", rect->size).xy();
    rect->world = p.Bool("world", rect->world);
    rect->layer = p.Int("layer", rect->layer);
    // Keys and pads: an order number in the menu's focus, or false to stay out of it.
    if (const json* f = p.Raw("focus")) {
      // true and false set focusable and keep the order; a number sets the order and leaves
      // focusable alone.
      if (f->is_boolean()) rect->focusable = f->get<bool>();
      else if (f->is_number()) rect->focusOrder = p.Int("focus", rect->focusOrder);
      else p.Wrong("focus", "a number or false");
    }
    rect->shortcut = p.Str("shortcut", rect->shortcut);
  }
  ReadText(o, p);
  if (std::optional<Props> ip = p.Section("image")) {
    auto* img = o.AddComponent<UIImage>();
    img->sprite = ip->Sprite("sprite", img->sprite);
    img->color = ip->Rgba("color", img->color);
    img->fillAmount = ip->FloatIn("fill", img->fillAmount, 0, 1);
  }
  if (const json* b = p.Raw("button")) {
    auto* btn = o.AddComponent<UIButton>();
    // A text is the click binding itself; the object form can also switch the button off with
    // "interactable".
    if (b->is_string()) {
      Binding(btn->onClick, b->get<std::string>());
    } else if (b->is_object()) {
      Props bp = p.Child("button");
      ReadBinding(*this, btn->onClick, bp, "onClick");
      btn->interactable = bp.Bool("interactable", btn->interactable);
    } else {
      p.Wrong("button", kTextOrObject);
    }
  }
  if (std::optional<Props> tp = p.Section("toggle")) {
    auto* tg = o.AddComponent<UIToggle>();
    tg->isOn = tp->Bool("on", tg->isOn);
    tg->group = tp->Str("group", tg->group);
    ReadBinding(*this, tg->onTurnedOn, *tp, "onTurnedOn");
  }
  ReadAnimator(o, p);
}

}  // namespace sv
