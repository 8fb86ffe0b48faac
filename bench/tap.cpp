// A tap's whole handling and the board's construction, on every benchmark board.
//
// The tap is the passenger's handler as a tap calls it: where the passenger goes
// (the boat or a waiting slot, with their searches), the walk it starts, the path
// re-check and the tunnel's next passenger. Target under 100 us. Construction is
// the board's build routine from RestartLevel to the armed round check, over the
// fixed ticks it takes.

#include <benchmark/benchmark.h>

#include "BenchBoards.h"

namespace quillrow::bench {
namespace {

void BM_Tap(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	for (auto _ : state) {
		state.PauseTiming();
		world.Rebuild();
		PlayerController* passenger = world.FirstMovable();
		if (passenger == nullptr) {
			state.SkipWithError("no passenger can move on this board");
			break;
		}
		state.ResumeTiming();
		passenger->OnTapped();
	}
	state.counters["passengers"] = static_cast<double>(world.Board().AllPlayers.size());
	state.counters["target_us"] = 100;
}

void BM_Construction(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	int frames = 0;
	for (auto _ : state) {
		RestartLevel();
		frames = 0;
		do {
			world.GetWorld().Step(1.0 / 60.0);
			++frames;
		} while (!world.Board().CanCheck() && frames < 600);
	}
	state.counters["frames"] = frames;
	state.counters["passengers"] = static_cast<double>(world.Board().AllPlayers.size());
}

const bool Registered = [] {
	for (int i = 0; i < static_cast<int>(Boards().size()); ++i) {
		const std::string& name = Boards()[static_cast<std::size_t>(i)].name;
		benchmark::RegisterBenchmark(("Tap/" + name).c_str(), BM_Tap, i)
			->Unit(benchmark::kMicrosecond)
			->Iterations(40);
		benchmark::RegisterBenchmark(("Construction/" + name).c_str(), BM_Construction, i)
			->Unit(benchmark::kMillisecond);
	}
	return true;
}();

}  // namespace
}  // namespace quillrow::bench
