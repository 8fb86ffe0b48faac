// The level tools on the largest shipped levels: solving one layout, and replaying
// its solution through the game (what `quillrow levels verify` does per layout).

#include <benchmark/benchmark.h>

#include "level/LevelFile.h"
#include "levels/LevelModel.h"
#include "levels/Replay.h"
#include "levels/Solver.h"
#include "shared/ShippedLevels.h"

namespace {

using namespace quillrow;
using namespace quillrow::levels;

void BM_SolveLayout(benchmark::State& state) {
	const int number = static_cast<int>(state.range(0));
	const LevelLoad load = ParseLevel(ShippedLevelText(number), "bench");
	const LevelModel model = *LevelModel::Build(*load.level, true, number);
	for (auto _ : state)
		benchmark::DoNotOptimize(Solver::Solve(model));
}
BENCHMARK(BM_SolveLayout)->Arg(100)->Arg(300)->Arg(458)->Unit(benchmark::kMillisecond);

void BM_ReplaySolution(benchmark::State& state) {
	const int number = static_cast<int>(state.range(0));
	const std::string text = ShippedLevelText(number);
	const LevelLoad load = ParseLevel(text, "bench");
	const Solution solution = Solver::Solve(*LevelModel::Build(*load.level, true, number));
	for (auto _ : state)
		benchmark::DoNotOptimize(ReplayTaps(text, number, true, solution.taps));
}
BENCHMARK(BM_ReplaySolution)->Arg(100)->Arg(300)->Arg(458)->Unit(benchmark::kMillisecond);

}  // namespace
