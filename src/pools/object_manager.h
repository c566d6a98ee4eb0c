// The object pools of the play scene: every enemy, bullet and pick-up is built
// once when the scene is created and handed out by kind name. A member goes
// back to its pool by being made inactive. The kinds, their order, templates
// and pool sizes are scene data.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/data.h"
#include "platform/object.h"

class ObjectManager : public sv::Behaviour {
 public:
  using Pool = std::vector<sv::ObjRef>;

  // One pooled kind: its name, the template its members are copied from and
  // how many members its pool holds.
  struct Kind {
    std::string name;
    sv::TemplateId templateId = sv::kNoTemplate;
    int size = 0;
  };

  std::vector<Kind> kinds;  // in the order of the scene data
  std::vector<Pool> pools;  // pools[k] holds the members of kinds[k]
  Pool* targetPool = nullptr;  // the pool of the most recent request

  void Load(const sv::Props& p, sv::Loader& l) override;
  void Awake() override;

  void Generate();
  // A free member of the kind, already active; null when every
  // member is in play or the kind is unknown.
  sv::GameObject* MakeObj(std::string_view type);
  // Every member of the kind, in play or not; empty for an unknown kind.
  const Pool& GetPool(std::string_view type);

  // Position of a kind in the table, compared exactly; -1 when unknown.
  int FindKind(std::string_view name) const;
  // For reports: members of the kind at that table position, and all members
  // built. Neither changes `targetPool`.
  const Pool& members(int kind) const;
  int pooledCount() const;

 private:
  bool SelectPool(std::string_view type);
  sv::Vec3 parkPosition_{0, 50, 0};  // where members wait before their first use
};
