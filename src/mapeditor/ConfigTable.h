#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mapeditor/ConfigRow.h"

namespace mapeditor {

// A config table as the editor holds it: rows by their integer ID, in file order.
class ConfigTable {
 public:
  using Entry = std::pair<int, ConfigRow>;

  // The row of `id`, or null.
  const ConfigRow* Find(int id) const;
  bool Contains(int id) const { return index_.contains(id); }
  // Adds a row unless the ID is taken; answers whether it was added.
  bool Add(int id, ConfigRow row);
  void Clear();

  bool empty() const { return rows_.empty(); }
  std::size_t size() const { return rows_.size(); }
  const std::vector<Entry>& rows() const { return rows_; }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  std::vector<Entry> rows_;
  std::unordered_map<int, std::size_t> index_;
};

}  // namespace mapeditor
