// Every input the fuzzers kept (fuzz/corpus/<target>) and every one that once
// broke a promise (fuzz/crashers/<target>) is run through its harness again, in
// every build, so a fixed fault stays fixed. A harness stops the process when a
// promise breaks, which fails this test with the harness's line on stderr.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Harnesses.h"

namespace quillrow {
namespace {

namespace fs = std::filesystem;

class Replay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(Replay, EveryKeptInputAndEveryCrasherRunsClean) {
	const fuzz::Target target = GetParam();
	const fs::path root = fs::path(QUILLROW_SOURCE_DIR) / "fuzz";
	int inputs = 0;
	for (const char* kind : {"corpus", "crashers"}) {
		const fs::path folder = root / kind / target.name;
		if (!fs::is_directory(folder))
			continue;
		for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
			if (!entry.is_regular_file())
				continue;
			std::ifstream in(entry.path(), std::ios::binary);
			const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			SCOPED_TRACE(entry.path().filename().string());
			::testing::internal::CaptureStderr();  // damaged inputs are named on stderr, as they should be
			target.harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
			::testing::internal::GetCapturedStderr();
			++inputs;
		}
	}
	std::cout << target.name << ": " << inputs << " inputs replayed\n";
	EXPECT_GT(inputs, 0) << "no corpus for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(fuzz::Targets),
	[](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrow
