/*
 * Adds up sampled script time per function and frame times per run, and prints both as a text
 * report. AddSelfTime and AddFrame feed the totals in microseconds; Text only reads them and
 * converts to milliseconds, so it can be called at any point.
 */
#include "devtools/profiler/ProfileStats.h"

#include <algorithm>
#include <cstdio>

namespace devtools {
namespace {

std::string Format(const char* format, double a, double b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

void ProfileStats::AddSelfTime(const std::string& key, const std::string& name, double us) {
  Function& f = functions_[key];
  if (f.name.empty()) f.name = name;
  f.us += us;
  ++f.samples;
}

void ProfileStats::AddFrame(long number, double us,
                            std::vector<std::pair<std::string, double>> spent) {
  ++frames_;
  frameUs_ += us;
  // slowest_ is sorted slowest first, so a frame no slower than its last one can be left out
  // before any sorting.
  if (slowest_.size() == kSlowestFrames && slowest_.back().us >= us) return;
  std::sort(spent.begin(), spent.end(),
            [](const auto& a, const auto& b) { return a.second > b.second; });
  if (spent.size() > 4) spent.resize(4);
  // Inserting before the first strictly faster frame keeps the order and leaves equal frames in
  // order of arrival.
  const auto at = std::find_if(slowest_.begin(), slowest_.end(),
                               [us](const Frame& f) { return f.us < us; });
  slowest_.insert(at, Frame{number, us, std::move(spent)});
  if (slowest_.size() > kSlowestFrames) slowest_.pop_back();
}

std::string ProfileStats::Text() const {
  std::vector<const Function*> top;
  double total = 0;
  for (const auto& [key, f] : functions_) {
    top.push_back(&f);
    // The total covers functions the cut below removes, so the percentages are shares of all
    // sampled time and may add up to less than 100.
    total += f.us;
  }
  std::sort(top.begin(), top.end(), [](const Function* a, const Function* b) {
    return a->us != b->us ? a->us > b->us : a->name < b->name;
  });
  if (top.size() > kTopFunctions) top.resize(kTopFunctions);
  std::string text = "profile: " + std::to_string(frames_) + " frames" +
                     (frames_ > 0 ? Format(", %.2f ms a frame on average", frameUs_ / 1000 / frames_)
                                  : "") +
                     "\nscript functions by self time (sampled):\n";
  text += "   self ms       %  samples  function\n";
  for (const Function* f : top) {
    char line[96];
    std::snprintf(line, sizeof line, "%10.2f  %5.1f%%  %7llu  ", f->us / 1000,
                  total > 0 ? 100 * f->us / total : 0.0,
                  static_cast<unsigned long long>(f->samples));
    // The name is appended outside the fixed buffer, so a long one is not cut.
    text += line + f->name + "\n";
  }
  if (top.empty()) text += "  (no script ran long enough to be sampled)\n";
  text += "slowest frames:\n";
  for (const Frame& f : slowest_) {
    text += "  frame " + std::to_string(f.number) + Format(": %.2f ms", f.us / 1000);
    const char* separator = ": ";
    for (const auto& [name, us] : f.spent) {
      text += separator + name + Format(" %.2f", us / 1000);
      separator = ", ";
    }
    text += "\n";
  }
  return text;
}

}  // namespace devtools
