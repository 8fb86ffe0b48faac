/*
 * Prints through a std::string copy, since a string_view need not end in zero, then aborts.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Harnesses.h"

namespace quillrow::fuzz {

void Broken(std::string_view what) {
	std::fprintf(stderr, "fuzz: broken promise: %s\n", std::string(what).c_str());
	std::abort();
}

}  // namespace quillrow::fuzz
