#include "render/DriverResidency.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace quillrow {

#if defined(__linux__)
namespace {

int Pin(dl_phdr_info* info, size_t, void*) {
	// The main program has no name here and cannot be unloaded anyway. Opening an
	// already loaded library without loading it only raises its flags; the handle is
	// kept on purpose, for the life of the process.
	if (info->dlpi_name && info->dlpi_name[0] != '\0')
		static_cast<void>(dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE));
	return 0;
}

}  // namespace

void DriverResidency::KeepLoaded() { dl_iterate_phdr(Pin, nullptr); }
#else
void DriverResidency::KeepLoaded() {}
#endif

}  // namespace quillrow

// Read by the leak checker of a sanitizer build: the session bus library keeps a
// connection cache that SDL 2 never asks it to free (it does not shut the library
// down on quit), so every run under a desktop session would report it. Only
// allocations made inside that library match.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// And it says nothing about the rule when it was used: a sanitizer build's runs
// would otherwise end on a table about a library that is not ours.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
