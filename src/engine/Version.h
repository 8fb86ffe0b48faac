#pragma once
#include <string_view>

namespace quillrow {
// The game's version text, "0.1.0"; set by the build.
std::string_view GameVersion();
}  // namespace quillrow
