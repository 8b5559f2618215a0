// Key = value loading and CSV line parsing against plain baselines doing the same splitting.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/CSVTool.h"
#include "data/OrnLanguage.h"

namespace {

// A version list of 5000 pack paths.
std::string VersionList() {
  std::string text;
  // The index is part of each path, so all 5000 keys differ and no load meets a duplicate: i = 41
  // gives "packs/group1/pack_41.ab".
  for (int i = 0; i < 5000; ++i)
    text += "packs/group" + std::to_string(i % 40) + "/pack_" + std::to_string(i) +
            ".ab = 9f86d081884c7d659a2feaa0c55ad015\n";
  return text;
}

// Strips only spaces and carriage returns, so tabs stay. The result is a view into the caller's
// bytes, and blank input ends as an empty view.
std::string_view TrimAscii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

void BM_OrnLanguageLoad(benchmark::State& state) {
  const std::string text = VersionList();
  for (auto _ : state) {
    // The table is built and destroyed inside the iteration, so both costs are in the measured
    // time.
    data::OrnLanguage table(text);
    benchmark::DoNotOptimize(table.Entries().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OrnLanguageLoad);

// Baseline: ASCII trimming into an unordered map, no order kept.
void BM_BaselineKeyValueLoad(benchmark::State& state) {
  const std::string text = VersionList();
  for (auto _ : state) {
    std::unordered_map<std::string, std::string> map;
    std::string_view rest = text;
    while (!rest.empty()) {
      const std::size_t lf = rest.find('\n');
      const std::string_view line = rest.substr(0, lf);
      // Without a line feed the line is all that remains, and removing the whole rest ends the
      // loop.
      rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) continue;
      // The value stops at a second equals sign: "a = b = c" stores "b" under "a".
      const std::size_t end = line.find('=', eq + 1);
      // emplace leaves an existing entry alone, so the first of two equal keys would win.
      map.emplace(
          TrimAscii(line.substr(0, eq)),
          TrimAscii(line.substr(eq + 1, end == std::string_view::npos ? end : end - eq - 1)));
    }
    benchmark::DoNotOptimize(map.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BaselineKeyValueLoad);

const std::string kCsvLine =
    "120011,\"红色的水果, 很甜\",1.5,string,\"say \"\"hi\"\"\",300000,,0,1,2,3,4,5,6,7,8,9";

void BM_CSVParseLine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(data::CSVTool::ParseLine(kCsvLine));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCsvLine.size()));
}
BENCHMARK(BM_CSVParseLine);

// Baseline: split at every comma, no quoting.
void BM_BaselineSplitCommas(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = kCsvLine.find(',', start);
      // For the last cell comma is npos; the count is then huge and substr cuts it to the end of
      // the line.
      cells.emplace_back(kCsvLine.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    benchmark::DoNotOptimize(cells.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCsvLine.size()));
}
BENCHMARK(BM_BaselineSplitCommas);

}  // namespace
