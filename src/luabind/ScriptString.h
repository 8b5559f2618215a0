#pragma once

#include <string>
#include <string_view>

namespace luabind {

// `text` escaped for a quoted script string: backslash, both quotes, \n \t \r \b \f \a \v and
// the character 0 become two-character escapes.
std::string EscapeScriptString(std::string_view text);

}  // namespace luabind
