/*
 * Keeps rows in insertion order with an index from ID to position; a pointer from Find lasts only
 * until the next Add or Clear.
 */
#include "mapeditor/ConfigTable.h"

namespace mapeditor {

const ConfigRow* ConfigTable::Find(int id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &rows_[it->second].second;
}

bool ConfigTable::Add(int id, ConfigRow row) {
  if (!index_.emplace(id, rows_.size()).second) return false;
  rows_.emplace_back(id, std::move(row));
  return true;
}

void ConfigTable::Clear() {
  rows_.clear();
  index_.clear();
}

}  // namespace mapeditor
