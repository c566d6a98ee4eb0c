// Kinematic bodies and trigger colliders (rotated boxes and circles).
//
// Contacts begin and end in the physics step and are told to both objects.
// An object taken out of play during a step hears nothing more in it, and no
// contact with it is told; but when the first side of a contact takes itself
// out in its handler, the second side still hears of that contact.
#pragma once
#include <string_view>
#include "platform/object.h"

namespace sv {

// A body moves its object by its velocity each physics step; no gravity, no
// collision response. An impulse adds impulse / mass to the velocity.
class Body : public Component {
 public:
  Vec2 velocity;
  float mass = 1;
  void AddImpulse(Vec2 impulse) { velocity += impulse * (1.0f / (mass > 0 ? mass : 1)); }
};

class Collider : public Component {
 public:
  enum class Shape { Box, Circle };
  Shape shape = Shape::Box;
  Vec2 size{1, 1};    // box: full width and height before scale
  float radius = 0.5f;  // circle, before scale
  Vec2 offset;
  bool enabled = true;

 private:
  friend struct ColliderAxes;
  // A rotated box's axes for the angle they were last worked out for: most
  // keep their angle from step to step. At angle 0 they are (1, 0), exactly.
  float axesAngle_ = 0;
  Vec2 axis_{1, 0};
};

namespace Physics {
// Only pairs of tags declared here are ever tested (both orders).
void SetPairFilter(std::string_view tagA, std::string_view tagB, bool meet = true);
void ClearPairFilter();
int contactCount();  // pairs touching after the last step
}  // namespace Physics

}  // namespace sv
