#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Harnesses.h"
#include "app/CommandLine.h"
#include "app/Sim.h"

namespace quillrow::fuzz {
namespace {

// Scripts the harness runs: short ones that wait little, so that one input takes
// milliseconds (a script may ask for a week of frames, which is its right but
// teaches the fuzzer nothing).
constexpr std::size_t MaxScriptBytes = 4096;
constexpr double MaxWaitSeconds = 30;

bool IsQuick(const std::string& script) {
	if (script.size() > MaxScriptBytes)
		return false;
	double waited = 0;
	std::istringstream lines(script);
	std::string line;
	while (std::getline(lines, line)) {
		const std::size_t word = line.find_first_not_of(" \t");
		if (word == std::string::npos || line.compare(word, 4, "wait") != 0)
			continue;
		const double seconds = std::strtod(line.c_str() + word + 4, nullptr);
		waited += std::isfinite(seconds) ? std::fabs(seconds) : MaxWaitSeconds * 2;
	}
	return waited <= MaxWaitSeconds;
}

std::string Run(const std::string& script) {
	CommandLine commandLine;
	commandLine.mode = CommandLine::Mode::Sim;
	commandLine.dataDir = QUILLROW_SOURCE_DIR "/assets";
	std::istringstream in(script);
	std::ostringstream out;
	RunSim(commandLine, in, out);
	return out.str();
}

}  // namespace

int SimScript(const std::uint8_t* data, std::size_t size) {
	const std::string script(reinterpret_cast<const char*>(data), size);
	if (!IsQuick(script))
		return 0;
	const std::string first = Run(script);
	// Every line printed is one JSON value, and the same script prints the same.
	std::istringstream lines(first);
	std::string line;
	while (std::getline(lines, line))
		if (nlohmann::json::parse(line, nullptr, false).is_discarded())
			Broken("the sim printed a line that is not JSON: " + line.substr(0, 200));
	if (Run(script) != first)
		Broken("the same script printed different output on a second run");
	return 0;
}

}  // namespace quillrow::fuzz
