/*
 * Takes event lists apart, joins them and sorts them by kind of id. Parse and SplitByKind both
 * walk the text through ForEachEntry, and Count follows the same rule by counting separators: an
 * empty text has no entries, while "a;" has two.
 */
#include "mapeditor/EventList.h"

#include <algorithm>

#include "mapeditor/NumberText.h"

namespace mapeditor {
namespace {

// Calls `entry` with each ';'-separated piece of a non-empty text.
template <class F>
void ForEachEntry(std::string_view text, F&& entry) {
  if (text.empty()) return;
  std::size_t start = 0;
  for (;;) {
    const std::size_t semicolon = text.find(';', start);
    entry(text.substr(start, semicolon == std::string_view::npos ? std::string_view::npos
                                                                  : semicolon - start));
    if (semicolon == std::string_view::npos) return;
    start = semicolon + 1;
  }
}

void AppendEntry(std::string& list, std::string_view entry) {
  if (!list.empty()) list += ';';
  list.append(entry);
}

}  // namespace

bool EventList::IsPlusId(std::string_view id) {
  const std::optional<int> value = NumberText::ParseInt(id);
  // An id that is no integer belongs to the other list: "9999" is a Plus id, "10000" and "abc" are
  // not.
  return value && *value < 10000;
}

std::vector<EventList::Entry> EventList::Parse(std::string_view text) {
  std::vector<Entry> entries;
  ForEachEntry(text, [&](std::string_view piece) {
    const std::size_t mark = piece.find('#');
    // A malformed entry still takes its place, so positions match the text: "5;6#a" gives an empty
    // entry and then the one of id 6.
    if (mark == std::string_view::npos || piece.find('#', mark + 1) != std::string_view::npos) {
      entries.push_back({});
      return;
    }
    entries.push_back({std::string(piece.substr(0, mark)), std::string(piece.substr(mark + 1))});
  });
  return entries;
}

std::string EventList::Join(const std::vector<Entry>& entries) {
  std::string text;
  for (const Entry& e : entries) AppendEntry(text, e.id + "#" + e.events);
  return text;
}

EventList::Split EventList::SplitByKind(std::string_view text) {
  Split split;
  ForEachEntry(text, [&](std::string_view piece) {
    // Without a '#', find gives npos and the whole piece serves as the id.
    const std::string_view id = piece.substr(0, piece.find('#'));
    AppendEntry(IsPlusId(id) ? split.plus : split.plusItem, piece);
  });
  return split;
}

std::size_t EventList::Count(std::string_view text) {
  if (text.empty()) return 0;
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1;
}

}  // namespace mapeditor
