/*
 * Reads and writes cells by a walk that stops at the first matching key, so later cells under the
 * same key are neither read nor changed.
 */
#include "mapeditor/ConfigRow.h"

#include "mapeditor/NumberText.h"

namespace mapeditor {

const std::string* ConfigRow::Find(std::string_view key) const {
  for (const Cell& cell : cells_)
    if (cell.first == key) return &cell.second;
  return nullptr;
}

// The view points into the row's own string, so it must not outlive the row or a later Set.
std::string_view ConfigRow::Get(std::string_view key) const {
  const std::string* cell = Find(key);
  return cell != nullptr ? std::string_view(*cell) : std::string_view();
}

std::optional<int> ConfigRow::GetInt(std::string_view key) const {
  const std::string* cell = Find(key);
  if (cell == nullptr) return std::nullopt;
  return NumberText::ParseInt(*cell);
}

void ConfigRow::Set(std::string_view key, std::string value) {
  for (Cell& cell : cells_) {
    if (cell.first == key) {
      cell.second = std::move(value);
      return;
    }
  }
  cells_.emplace_back(std::string(key), std::move(value));
}

}  // namespace mapeditor
