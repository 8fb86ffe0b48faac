// soak: the bot of soak/Soak.h from the command line.
//
//   soak --seconds 900 --seed 7      play for a quarter of an hour of wall time
//   soak --steps 3000 --seed 7       play a fixed number of steps (a replay)
//
// It prints the seed, the steps run and the invariant failures (the first few with
// their step), and the command that replays a failure; it exits 1 when any failed.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "soak/Soak.h"

namespace {

std::optional<quillrow::soak::Options> ParseOptions(int argc, char** argv) {
	quillrow::soak::Options options;
	for (int i = 1; i < argc; i += 2) {
		if (i + 1 >= argc)
			return std::nullopt;
		const std::string_view arg = argv[i];
		const char* value = argv[i + 1];
		char* end = nullptr;
		if (arg == "--seconds")
			options.seconds = std::strtod(value, &end);
		else if (arg == "--steps")
			options.steps = std::strtoll(value, &end, 10);
		else if (arg == "--seed")
			options.seed = std::strtoull(value, &end, 10);
		else if (arg == "--data")
			options.dataDir = value;
		else
			return std::nullopt;
		if (arg != "--data" && (!end || end == value || *end != '\0'))
			return std::nullopt;
	}
	if (options.seconds <= 0 && options.steps <= 0)
		options.steps = 3000;
	return options;
}

}  // namespace

int main(int argc, char** argv) {
	const std::optional<quillrow::soak::Options> options = ParseOptions(argc, argv);
	if (!options) {
		std::cerr << "usage: soak [--seconds S | --steps N] [--seed N] [--data FOLDER]\n";
		return 2;
	}
	const quillrow::soak::Result result = quillrow::soak::Run(*options);
	if (!result.setupError.empty()) {
		std::cerr << "soak: " << result.setupError << "\n";
		return 2;
	}
	std::cout << quillrow::soak::Summary(result) << "\n";
	for (const std::string& line : result.failureLines)
		std::cout << "  " << line << "\n";
	if (result.failures > 0)
		std::cout << "replay: soak --seed " << result.seed << " --steps " << result.steps << "\n";
	return result.failures == 0 ? 0 : 1;
}
