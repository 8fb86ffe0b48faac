/*
 * Returns the text the QUILLROW_VERSION macro held at compile time.
 */
#include "engine/Version.h"

namespace quillrow {
std::string_view GameVersion() { return QUILLROW_VERSION; }
}  // namespace quillrow
