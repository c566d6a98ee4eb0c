// Names given small ids in the order they were first added. Tags, sound
// clips, pictures and templates each keep one.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sv {

class NameTable {
 public:
  static constexpr int kNone = -1;
  // The name's id, or kNone when it was never added.
  int Find(std::string_view name) const;
  // The name's id; a new name gets the next id.
  int Add(std::string_view name);
  bool Holds(int id) const { return id >= 0 && static_cast<size_t>(id) < names_.size(); }
  // The name of an id; an empty name for an id the table does not hold.
  const std::string& Name(int id) const;
  int size() const { return static_cast<int>(names_.size()); }
  void Clear();

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> ids_;
};

}  // namespace sv
