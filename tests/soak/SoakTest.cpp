// The soak's short run (soak/Soak.h has what the bot does and checks): a few
// thousand steps of a fixed seed, every invariant holding. QUILLROW_SOAK_STEPS
// plays more steps and QUILLROW_TEST_SEED another seed; the long run is the `soak`
// program (`soak --seconds 900 --seed N`).

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "soak/Soak.h"

namespace quillrow {
namespace {

long long Setting(const char* name, long long fallback) {
	const char* given = std::getenv(name);
	return given ? std::max(1LL, std::atoll(given)) : fallback;
}

TEST(Soak, RandomPlayBreaksNoInvariant) {
	soak::Options options;
	options.steps = Setting("QUILLROW_SOAK_STEPS", 4000);
	options.seed = static_cast<std::uint64_t>(Setting("QUILLROW_TEST_SEED", 11));
	options.dataDir = std::filesystem::path(QUILLROW_SOURCE_DIR) / "assets";
	const soak::Result result = soak::Run(options);
	ASSERT_EQ(result.setupError, "");
	std::cout << soak::Summary(result) << "\n";
	for (const std::string& line : result.failureLines)
		std::cout << "  " << line << "\n";
	EXPECT_EQ(result.failures, 0) << "replay: QUILLROW_TEST_SEED=" << result.seed
	                              << " QUILLROW_SOAK_STEPS=" << result.steps << " test_soak";
	// The bot reached the board and the level-end popups, not only the home screen.
	EXPECT_GT(result.levelsBuilt, 10);
	EXPECT_GT(result.levelsWon, 0);
}

}  // namespace
}  // namespace quillrow
