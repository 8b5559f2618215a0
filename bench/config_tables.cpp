// A 5 MB config table through DataConfig and a 20,000-line language table through OrnLanguage,
// each against a baseline that only splits the same bytes into lines and cells.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "BenchRatio.h"
#include "data/DataConfig.h"
#include "data/DataConfigSource.h"
#include "data/OrnLanguage.h"

namespace {

// Three free lines, keys, types, then rows of twelve cells, CR LF lines, UTF-8 with a mark.
std::vector<std::uint8_t> ConfigTable(std::size_t targetBytes) {
  // The three escaped bytes are the UTF-8 mark. A hex escape takes in every hex digit that
  // follows, so the text after \xBF must not begin with 0-9 or a-f; the n of "note" ends it.
  std::string text = "\xEF\xBB\xBFnote\r\nnote\r\nnote\r\n";
  text += "ID,name,hp,atk,def,speed,icon,desc,drops,next,weight,flag\r\n";
  text += "int,string,int,int,int,float,string,string,string,int,float,int\r\n";
  // The size is tested before each row, so the last row is whole and the table ends at most one
  // row beyond the target.
  for (int id = 1; text.size() < targetBytes; ++id) {
    // Row 1 reads 1,monster_1,101,12,7,1.25,icons/m1.png, then the description,
    // 1001;1002;1003,2,0.5,1. That is twelve cells, matching the key and type lines.
    text += std::to_string(id) + ",monster_" + std::to_string(id) + "," +
            std::to_string(100 + id % 900) + ",12,7,1.25,icons/m" + std::to_string(id % 50) +
            ".png,a plain description of this row,1001;1002;1003," + std::to_string(id + 1) +
            ",0.5,1\r\n";
  }
  return {text.begin(), text.end()};
}

// Answers any requested name with the same table from memory, so disk access stays out of the
// measurement.
class MemorySource : public data::DataConfigSource {
 public:
  explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::optional<Table> Load(std::string_view) override {
    return Table{"Assets/Data/bench.CSV", bytes_, data::TextEncoding::Utf8};
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

std::string LanguageTable(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "提示文本" + std::to_string(i) + " = Message number " + std::to_string(i) +
            " with {0} and {1}\n";
  return text;
}

// Lines and cells only: what any reader of these files must do at least.
std::size_t SplitCells(std::string_view text, char cellSeparator) {
  // An empty line counts as one cell, and the carriage return of a CR LF line stays in its last
  // cell. A final line feed adds no extra line, because start then equals the text size.
  std::size_t cells = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line feed runs to the end of the text.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
      const std::size_t at = line.find(cellSeparator, from);
      parts.push_back(
          line.substr(from, at == std::string_view::npos ? line.size() - from : at - from));
      if (at == std::string_view::npos) break;
      from = at + 1;
    }
    cells += parts.size();
    // Makes the cell views count as used, so the compiler can't drop the work of filling them.
    benchmark::DoNotOptimize(parts.data());
    start = end + 1;
  }
  return cells;
}

void BM_ConfigTableVsSplit(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = ConfigTable(5 * 1024 * 1024);
  MemorySource source(bytes);
  // This is a view of bytes, which has to stay alive and unchanged through the comparison.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  bench::CompareWithBaseline(
      state,
      [&] {
        data::DataConfig table = data::DataConfig::CreateDataConfig("bench.CSV", source);
        benchmark::DoNotOptimize(&table);
      },
      [&] { benchmark::DoNotOptimize(SplitCells(text, ',')); });
  state.counters["MB"] = static_cast<double>(bytes.size()) / (1024 * 1024);
}
BENCHMARK(BM_ConfigTableVsSplit)->Unit(benchmark::kMillisecond);

void BM_LanguageTableVsSplit(benchmark::State& state) {
  const std::string text = LanguageTable(20000);
  const std::string args[] = {"a", "b"};
  bench::CompareWithBaseline(
      state,
      [&] {
        // Loaded and looked up as the localization does.
        data::OrnLanguage table(text);
        // Lines are numbered from 0, so 19999 is the key of the last of the 20000 lines. The two
        // arguments match its {0} and {1}.
        benchmark::DoNotOptimize(table.Get("提示文本19999", args));
      },
      [&] { benchmark::DoNotOptimize(SplitCells(text, '=')); });
  state.counters["MB"] = static_cast<double>(text.size()) / (1024 * 1024);
}
BENCHMARK(BM_LanguageTableVsSplit)->Unit(benchmark::kMillisecond);

}  // namespace
