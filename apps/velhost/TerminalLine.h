#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velhost {

// A status line on stderr for long work, redrawn in place. It is shown only when stderr is a
// terminal; otherwise nothing is written, so piped and logged output stays as it is.
class TerminalLine {
 public:
  TerminalLine();
  ~TerminalLine();  // clears the line
  TerminalLine(const TerminalLine&) = delete;
  TerminalLine& operator=(const TerminalLine&) = delete;

  bool enabled() const { return enabled_; }
  // Replaces the line with `text`, cut to the terminal's width so that it never wraps.
  void Show(std::string_view text);
  // Removes the line, so that what is printed next starts on a clean line.
  void Clear();

  // "512 B", "1.5 KiB", "12.0 MiB", "3.2 GiB".
  static std::string Bytes(std::uint64_t bytes);

 private:
  bool enabled_ = false;
  bool drawn_ = false;
};

}  // namespace velhost
