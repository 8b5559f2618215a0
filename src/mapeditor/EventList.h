#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mapeditor {

// Event lists of the stage file's Plus and PlusItem cells: entries separated by ';', each an id,
// '#' and that id's events separated by '|' ("5#a|b;12000#c"). Plus holds the entries whose id
// is a decimal integer below 10000, PlusItem the others.
class EventList {
 public:
  struct Entry {
    std::string id;
    std::string events;
  };
  struct Split {
    std::string plus;      // entries with ids below 10000
    std::string plusItem;  // the others
  };

  // Whether an entry with this id belongs to Plus.
  static bool IsPlusId(std::string_view id);
  // The entries in order; an entry that does not split at '#' into exactly two parts reads as
  // an empty id with empty events.
  static std::vector<Entry> Parse(std::string_view text);
  // Entries as text: "id#events" joined by ';'.
  static std::string Join(const std::vector<Entry>& entries);
  // The entries of `text` sorted into the two lists, each entry's text kept as it stands and
  // the order kept within each list.
  static Split SplitByKind(std::string_view text);
  // Number of ';'-separated entries; 0 for an empty text.
  static std::size_t Count(std::string_view text);
};

}  // namespace mapeditor
