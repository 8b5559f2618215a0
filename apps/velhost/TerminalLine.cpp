/*
 * Keeps one status line on stderr by going back to the line start, writing the new text and
 * erasing the rest. Whether stderr is a terminal is decided once, at construction; drawn_ records
 * that a line is showing, so clearing without one writes nothing.
 */
#include "TerminalLine.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace velhost {
namespace {

void Write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;  // a terminal gone is no reason to stop the work
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// `text` cut to at most `columns` characters, never inside a UTF-8 sequence.
std::string_view Cut(std::string_view text, std::size_t columns) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes are not counted, so a cut falls before a lead byte: one column of "éa"
    // keeps both bytes of "é".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars++ == columns) return text.substr(0, i);
  }
  return text;
}

}  // namespace

TerminalLine::TerminalLine() : enabled_(::isatty(STDERR_FILENO) == 1) {}

TerminalLine::~TerminalLine() {
  Clear();
}

void TerminalLine::Show(std::string_view text) {
  if (!enabled_) return;
  winsize size{};
  // One column stays free against wrapping; 79 serves when the width is unknown.
  const std::size_t columns =
      ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 ? size.ws_col - 1 : 79;
  std::string line = "\r";
  line += Cut(text, columns);
  line += "\x1b[K";  // erases what a longer line left
  Write(line);
  drawn_ = true;
}

void TerminalLine::Clear() {
  if (!drawn_) return;
  Write("\r\x1b[K");
  drawn_ = false;
}

std::string TerminalLine::Bytes(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // 1536 bytes give "1.5 KiB"; the bound on unit keeps larger values in TiB.
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

}  // namespace velhost
