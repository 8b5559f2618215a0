/*
 * Encodes a form's text fields as one string; binary parts are left out.
 */
#include "engine/web/WebForm.h"

namespace engine {
namespace {

void AppendEncoded(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    // Unsigned, so that bytes from 128 up give a valid kHex index: 0xE9 becomes %E9.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
}

}  // namespace

std::string WebForm::UrlEncoded() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    // Empty just before the first field, as even a nameless field adds '='.
    if (!out.empty()) out += '&';
    AppendEncoded(out, name);
    out += '=';
    AppendEncoded(out, value);
  }
  return out;
}

}  // namespace engine
