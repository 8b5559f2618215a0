// Key = value text: any bytes load without crashing, entries are well formed, and the written
// form loads back to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/OrnLanguage.h"
#include "data/UnicodeText.h"
#include "engine/log/Log.h"
#include "QuietLog.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogOnce();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const data::OrnLanguage table(input);

  std::unordered_set<std::string_view> keys;
  for (const auto& [key, value] : table.Entries()) {
    Check(keys.insert(key).second);
    Check(key.find_first_of("=\n") == std::string::npos);
    Check(value.find_first_of("=\n") == std::string::npos);
    Check(data::UnicodeText::Trim(key) == key && data::UnicodeText::Trim(value) == value);
    Check(table.Find(key) != nullptr && *table.Find(key) == value);
  }
  Check(table.Diff(table).empty());

  // A first key that itself begins with a byte-order mark loses it on reloading.
  const bool markedFirstKey =
      !table.Entries().empty() && table.Entries().front().first.starts_with("\xEF\xBB\xBF");
  const data::OrnLanguage reloaded(table.GetFormatString());
  if (!markedFirstKey) {
    Check(reloaded.Entries() == table.Entries());
    Check(table.Diff(reloaded).empty());
  }

  // Lookups with the first line as key and the rest cut into arguments.
  const std::size_t lf = input.find('\n');
  const std::string_view key = input.substr(0, lf);
  std::vector<std::string> args;
  if (lf != std::string_view::npos) {
    std::string_view rest = input.substr(lf + 1);
    while (!rest.empty() && args.size() < 16) {
      const std::size_t next = rest.find('\n');
      args.emplace_back(rest.substr(0, next));
      rest.remove_prefix(next == std::string_view::npos ? rest.size() : next + 1);
    }
  }
  const std::string text = table.Get(key, args);
  Check(!key.empty() || text.empty());
  table.Get(key);
  return 0;
}
