#include "app/Sim.h"

#include <ostream>

namespace quillrow {

int RunSim(const CommandLine&, std::istream&, std::ostream& out) {
	out << "{\"error\": \"the sim is not built yet\"}\n";
	return 1;
}

}  // namespace quillrow
