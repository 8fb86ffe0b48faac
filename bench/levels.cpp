// Every shipped level file read from disk and parsed with all its checks, as the
// game reads one before each build. Target: all 458 in under 100 ms; with fewer
// files shipped, ms_for_458 scales the time per file up to the full catalogue.

#include <benchmark/benchmark.h>

#include "BenchBoards.h"
#include "level/LevelFile.h"
#include "platform/desktop/FileResources.h"

namespace quillrow::bench {
namespace {

constexpr double CatalogueSize = 458;

void BM_LoadEveryLevel(benchmark::State& state) {
	const std::vector<int> numbers = ShippedLevelNumbers();
	FileResources resources(std::filesystem::path(QUILLROW_SOURCE_DIR) / "assets");
	int good = 0;
	const LoopTimer timer;
	for (auto _ : state) {
		good = 0;
		for (const int number : numbers) {
			const LoadedText text = resources.LoadText(LevelResourcePath(number));
			good += text.Ok() && ParseLevel(text.text, "Level_" + std::to_string(number)).Ok();
		}
	}
	const double seconds = timer.PerIteration(state);
	if (good != static_cast<int>(numbers.size()))
		state.SkipWithError("a shipped level file failed to load");
	state.counters["files"] = static_cast<double>(numbers.size());
	state.counters["ms_for_458"] = numbers.empty() ? 0 : seconds * 1e3 * CatalogueSize / static_cast<double>(numbers.size());
	state.counters["target_ms"] = 100;
}
BENCHMARK(BM_LoadEveryLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillrow::bench
