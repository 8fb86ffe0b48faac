// A tap's whole handling and the board's construction, on every benchmark board.
//
// The tap is the passenger's handler as a tap calls it: where the passenger goes
// (the boat or a waiting slot, with their searches), the walk it starts, the path
// re-check and the tunnel's next passenger. Target under 100 us. TapFromClick is
// the same tap from a click on the passenger's picture, as the window makes it:
// the interface and the 3-D figures picked under the point, the tap queued and
// delivered in the next frame, and that frame. WalkFrames is the game's frames
// while the tapped passenger walks off (one second of them), per frame.
// Construction is the board's build routine from RestartLevel to the armed round
// check, over the fixed ticks it takes.

#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchBoards.h"
#include "app/DesktopInput.h"
#include "engine/Camera.h"

namespace quillrow::bench {
namespace {

// The board built afresh and its first passenger that can move; nullptr, with the
// benchmark marked skipped, on a board where none can.
PlayerController* RebuiltPassenger(benchmark::State& state, BoardWorld& world) {
	world.Rebuild();
	PlayerController* passenger = world.FirstMovable();
	if (passenger == nullptr)
		state.SkipWithError("no passenger can move on this board");
	return passenger;
}

void BM_Tap(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	for (auto _ : state) {
		state.PauseTiming();
		PlayerController* passenger = RebuiltPassenger(state, world);
		if (passenger == nullptr)
			break;
		state.ResumeTiming();
		passenger->OnTapped();
	}
	state.counters["passengers"] = static_cast<double>(world.Board().AllPlayers.size());
	state.counters["target_us"] = 100;
}

// Where a click lands on the canvas (origin bottom-left) to hit `passenger`.
glm::vec2 CanvasPointOf(World& world, const PlayerController& passenger) {
	for (const Camera* camera : world.FindAll<Camera>())
		if (camera->IsActiveAndEnabled()) {
			const glm::vec2 canvas = world.CanvasSize();
			const glm::vec3 at = passenger.GetNode().WorldPosition() + glm::vec3(0, 0.5f, 0);
			return WorldToViewport(*camera, canvas.x / canvas.y, at) * canvas;
		}
	return {-1, -1};
}

void BM_TapFromClick(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	for (auto _ : state) {
		state.PauseTiming();
		PlayerController* passenger = RebuiltPassenger(state, world);
		if (passenger == nullptr)
			break;
		const glm::vec2 point = CanvasPointOf(world.GetWorld(), *passenger);
		state.ResumeTiming();
		if (DesktopInput::Click(world.GetWorld(), point) == nullptr) {
			state.SkipWithError("the click at the passenger's picture hit nothing");
			break;
		}
		world.GetWorld().Step(BoardWorld::Frame);
	}
	state.counters["target_us"] = 100;
}

void BM_WalkFrames(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	constexpr int Frames = 60;
	double seconds = 0;
	for (auto _ : state) {
		state.PauseTiming();
		PlayerController* passenger = RebuiltPassenger(state, world);
		if (passenger == nullptr)
			break;
		passenger->OnTapped();
		state.ResumeTiming();
		const auto start = std::chrono::steady_clock::now();
		for (int i = 0; i < Frames; ++i)
			world.GetWorld().Step(BoardWorld::Frame);
		seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
	state.counters["frames"] = Frames;
	state.counters["us_per_frame"] = state.iterations() > 0 ? seconds * 1e6 / (Frames * static_cast<double>(state.iterations())) : 0;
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
		benchmark::RegisterBenchmark(("TapFromClick/" + name).c_str(), BM_TapFromClick, i)
			->Unit(benchmark::kMicrosecond)
			->Iterations(40);
		benchmark::RegisterBenchmark(("WalkFrames/" + name).c_str(), BM_WalkFrames, i)
			->Unit(benchmark::kMillisecond)
			->Iterations(10);
		benchmark::RegisterBenchmark(("Construction/" + name).c_str(), BM_Construction, i)
			->Unit(benchmark::kMillisecond);
	}
	return true;
}();

}  // namespace
}  // namespace quillrow::bench
