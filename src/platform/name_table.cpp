/*
 * Keeps two views in step: an id is the name's index in names_, and ids_ leads back to it. After
 * Clear ids start at 0 again, so old ones may name something else.
 */
#include "platform/name_table.h"

namespace sv {

int NameTable::Find(std::string_view name) const {
  auto it = ids_.find(std::string(name));
  return it == ids_.end() ? kNone : it->second;
}

int NameTable::Add(std::string_view name) {
  std::string n(name);
  if (auto it = ids_.find(n); it != ids_.end()) return it->second;
  int id = static_cast<int>(names_.size());
  ids_.emplace(n, id);
  names_.push_back(std::move(n));
  return id;
}

const std::string& NameTable::Name(int id) const {
  static const std::string none;
  return Holds(id) ? names_[static_cast<size_t>(id)] : none;
}

void NameTable::Clear() {
  names_.clear();
  ids_.clear();
}

}  // namespace sv
