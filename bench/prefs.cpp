// What opening the player's store costs, now that it checks the whole file (every
// page, and every index against its table) before the game reads it: on the
// store the game leaves (15 keys) and on one far fuller than the game ever makes
// (3000 keys of 100-byte texts), with the check alone beside each.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/desktop/SqlitePrefs.h"

namespace quillrow {
namespace {

std::filesystem::path StoreWith(int keys, int textBytes) {
	const std::filesystem::path file = std::filesystem::temp_directory_path() /
		("quillrow-bench-prefs-" + std::to_string(getpid()) + "-" + std::to_string(keys) + ".db");
	std::filesystem::remove(file);
	SqlitePrefs prefs(file);
	for (int i = 0; i < keys; ++i)
		prefs.SetString("Key" + std::to_string(i), std::string(static_cast<size_t>(textBytes), 'x'));
	return file;
}

void BM_OpenStore(benchmark::State& state) {
	const std::filesystem::path file = StoreWith(static_cast<int>(state.range(0)), 100);
	for (auto _ : state) {
		SqlitePrefs prefs(file);
		benchmark::DoNotOptimize(prefs.HasKey("Key0"));
	}
	state.counters["file_kib"] = static_cast<double>(std::filesystem::file_size(file)) / 1024;
	std::filesystem::remove(file);
}
BENCHMARK(BM_OpenStore)->Arg(15)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_CheckStore(benchmark::State& state, const char* pragma) {
	const std::filesystem::path file = StoreWith(static_cast<int>(state.range(0)), 100);
	sqlite3* db = nullptr;
	sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
	for (auto _ : state)
		sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
	sqlite3_close(db);
	std::filesystem::remove(file);
}
BENCHMARK_CAPTURE(BM_CheckStore, integrity, "PRAGMA integrity_check")->Arg(15)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckStore, quick, "PRAGMA quick_check")->Arg(15)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillrow
