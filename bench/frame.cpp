// One frame of the board with every passenger on it, settled: the round check,
// every passenger's boarding check and the engine's frame around them. Target
// under 50 us. The frame is also counted for heap allocations (allocs_per_frame),
// which a settled frame should not need.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BenchBoards.h"

namespace {

std::atomic<long long> Allocations{0};

}  // namespace

// Counts every allocation of this program; nothing else changes. GCC cannot see
// that the replaced new and delete below belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
	Allocations.fetch_add(1, std::memory_order_relaxed);
	if (void* p = std::malloc(size == 0 ? 1 : size))
		return p;
	throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace quillrow::bench {
namespace {

void BM_Frame(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	World& w = world.GetWorld();
	const long long before = Allocations.load();
	long long frames = 0;
	for (auto _ : state) {
		w.Step(1.0 / 60.0);
		++frames;
	}
	state.counters["allocs_per_frame"] =
		frames > 0 ? static_cast<double>(Allocations.load() - before) / static_cast<double>(frames) : 0;
	state.counters["passengers"] = static_cast<double>(world.Board().AllPlayers.size());
	state.counters["target_us"] = 50;
}

const bool Registered = [] {
	for (int i = 0; i < static_cast<int>(Boards().size()); ++i)
		benchmark::RegisterBenchmark(("Frame/" + Boards()[static_cast<std::size_t>(i)].name).c_str(), BM_Frame, i)
			->Unit(benchmark::kMicrosecond);
	return true;
}();

}  // namespace
}  // namespace quillrow::bench
