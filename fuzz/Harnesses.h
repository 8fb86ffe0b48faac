#pragma once
// The fuzz harnesses: each takes one input of the fuzzer, feeds it to one reader
// of the files the game reads, and stops the process (std::abort, after a line on
// stderr) when a promise of that reader is broken; a crash or a sanitizer report
// is a finding too. Each is built as a libFuzzer target (make fuzz) and replayed
// over its committed corpus and crashers by the test suite (tests/fuzz).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillrow::fuzz {

using Harness = int (*)(const std::uint8_t* data, std::size_t size);

// Level files: an accepted level passes the level checks and reads back the
// same from what the writer makes of it.
int LevelReader(const std::uint8_t* data, std::size_t size);
// Stored values read back at start: the owned-theme list and the date texts.
// The first byte picks which.
int StoredValues(const std::uint8_t* data, std::size_t size);
// The preference store opening a file of these bytes: a damaged file is kept
// byte for byte, the store saves afterwards and opens clean.
int StoreOpen(const std::uint8_t* data, std::size_t size);
// A sound record: refused with a message or loaded with sane fields.
int SoundRecord(const std::uint8_t* data, std::size_t size);
// The app details text: three fields at least, the iOS link built from the third.
int AppDetails(const std::uint8_t* data, std::size_t size);
// A sim script: every line it prints is JSON, and a second run prints the same.
int SimScript(const std::uint8_t* data, std::size_t size);

struct Target {
	const char* name;  // also the folder of its corpus and crashers
	Harness harness;
};
inline constexpr Target Targets[] = {
	{"level_reader", LevelReader},
	{"stored_values", StoredValues},
	{"store_open", StoreOpen},
	{"sound_record", SoundRecord},
	{"app_details", AppDetails},
	{"sim_script", SimScript},
};

// Says what broke and stops.
[[noreturn]] void Broken(std::string_view what);

}  // namespace quillrow::fuzz
