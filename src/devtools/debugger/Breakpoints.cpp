/*
 * Decides on which line each breakpoint stands, from the functions noted so far for its file. Set,
 * AddFunction and Searched all work through Place, which starts again from the requested line, so
 * a breakpoint can move as more functions become known. Functions are kept apart from breakpoints
 * and outlive them. The pointers returned lead into the stored lists and end with the next Set on
 * that path or Clear.
 */
#include "devtools/debugger/Breakpoints.h"

namespace devtools {

void Breakpoints::Place(const Functions& functions, Breakpoint& b) {
  b.line = b.requested;
  b.verified = false;
  b.message = "no code is known at this line yet: the file has not run";
  const Function* innermost = nullptr;
  // Below 0, so that a main chunk, whose first line is 0, can be chosen.
  int innermostFirst = -1;
  for (const auto& [first, f] : functions.byFirst) {
    if (f.lines.count(b.requested) != 0) {
      b.verified = true;
      b.message.clear();
      return;
    }
    // A main chunk (first line 0) holds every line not in a function of its own.
    const bool holds = (first == 0 && functions.searched) ||
                       (first != 0 && first <= b.requested && b.requested <= f.last);
    if (holds && first > innermostFirst) {
      innermost = &f;
      innermostFirst = first;
    }
  }
  if (innermost == nullptr) return;
  const auto next = innermost->lines.upper_bound(b.requested);
  if (next == innermost->lines.end()) {
    b.message = "no code at or after this line in its function";
    return;
  }
  b.line = *next;
  b.verified = true;
  b.message.clear();
}

const std::vector<Breakpoints::Breakpoint>& Breakpoints::Set(const std::string& path,
                                                             std::vector<Breakpoint> list) {
  if (list.empty()) {
    // Erased rather than stored empty, because Has and empty() go by the presence of an entry.
    breakpoints_.erase(path);
    return Of(path);
  }
  const Functions& functions = functions_[path];
  for (Breakpoint& b : list) Place(functions, b);
  return breakpoints_[path] = std::move(list);
}

std::vector<const Breakpoints::Breakpoint*> Breakpoints::AddFunction(
    const std::string& path, int first, int last, const std::vector<int>& lines) {
  Functions& functions = functions_[path];
  Function& f = functions.byFirst[first];
  f.last = last;
  f.lines.insert(lines.begin(), lines.end());
  // A chunk noted again may make functions not seen before, so lines outside the known ones wait
  // for the next Searched.
  if (first == 0) functions.searched = false;
  return Replace(path);
}

std::vector<const Breakpoints::Breakpoint*> Breakpoints::Replace(const std::string& path) {
  std::vector<const Breakpoint*> changed;
  const auto it = breakpoints_.find(path);
  if (it == breakpoints_.end()) return changed;
  const Functions& functions = functions_[path];
  for (Breakpoint& b : it->second) {
    const Breakpoint before = b;
    Place(functions, b);
    // A changed message alone is not reported.
    if (b.line != before.line || b.verified != before.verified) changed.push_back(&b);
  }
  return changed;
}

std::vector<std::pair<std::string, const Breakpoints::Breakpoint*>> Breakpoints::Searched() {
  std::vector<std::pair<std::string, const Breakpoint*>> changed;
  for (const auto& [path, list] : breakpoints_) {
    Functions& functions = functions_[path];
    // Skips files whose main chunk has not been noted, as the search says nothing about them yet.
    if (functions.searched || functions.byFirst.count(0) == 0) continue;
    functions.searched = true;
    for (const Breakpoint* b : Replace(path)) changed.emplace_back(path, b);
  }
  return changed;
}

const std::vector<Breakpoints::Breakpoint>& Breakpoints::Of(const std::string& path) const {
  static const std::vector<Breakpoint> kNone;
  const auto it = breakpoints_.find(path);
  return it == breakpoints_.end() ? kNone : it->second;
}

bool Breakpoints::Knows(const std::string& path, int first) const {
  const auto it = functions_.find(path);
  return it != functions_.end() && it->second.byFirst.count(first) != 0;
}

Breakpoints::Breakpoint* Breakpoints::At(const std::string& path, int line) {
  const auto it = breakpoints_.find(path);
  if (it == breakpoints_.end()) return nullptr;
  for (Breakpoint& b : it->second) {
    // Compares the placed line, not the requested one: a breakpoint moved from 5 to 7 is found at
    // 7.
    if (b.line == line) return &b;
  }
  return nullptr;
}

}  // namespace devtools
