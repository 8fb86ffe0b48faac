#pragma once
// The headless driver: `quillrow sim` runs the whole game against the fake
// platform and a simulated clock, one command a line from `in`, JSON lines to `out`.

#include <iosfwd>

#include "app/CommandLine.h"

namespace quillrow {

int RunSim(const CommandLine& commandLine, std::istream& in, std::ostream& out);

}  // namespace quillrow
