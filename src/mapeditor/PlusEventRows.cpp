/*
 * Filters the editor's rows by type, merges those that share an id and leaves the final text to
 * EventList::Join.
 */
#include "mapeditor/PlusEventRows.h"

#include <utility>

#include "engine/log/Log.h"
#include "mapeditor/EventList.h"

namespace mapeditor {

std::string PlusEventRows::Collect(const std::vector<PlusEventRow>& rows, int type) {
  std::vector<EventList::Entry> entries;
  for (const PlusEventRow& row : rows) {
    // These checks stand before the type filter, so a malformed row is logged whichever type is
    // asked for.
    if (row.inputs != 2) {
      engine::Log::Error("###### plus uiInput err " + row.name);
      continue;
    }
    if (row.id.empty() || row.events.empty()) {
      engine::Log::Info("****** ignore plus empty " + row.name + " = " + row.id + ":" + row.events);
      continue;
    }
    // Stage file cells are not quoted: a comma would shift every later column of the row.
    if (row.id.find(',') != std::string::npos || row.events.find(',') != std::string::npos) {
      engine::Log::Error("###### plus with a comma ignored " + row.name + " = " + row.id + ":" +
                         row.events);
      continue;
    }
    // Any type other than 0 is treated as 1.
    if (EventList::IsPlusId(row.id) != (type == 0)) continue;
    auto same = entries.begin();
    while (same != entries.end() && same->id != row.id) ++same;
    if (same == entries.end()) {
      entries.push_back({row.id, row.events});
      continue;
    }
    // The bar is added only where none stands yet: "a" and "a|" followed by "b" both become "a|b".
    if (!same->events.ends_with('|')) same->events += '|';
    same->events += row.events;
  }
  return EventList::Join(entries);
}

}  // namespace mapeditor
