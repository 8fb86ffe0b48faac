// The path search, literal and game, side by side on every benchmark board: the
// searches a round of taps asks for, from every passenger standing on the board to
// each exit cell and to each walkable waiting cell. The game's row carries its
// speed-up over the literal search (x_literal; the target is at least 10).

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchBoards.h"
#include "facts/GameFacts.h"
#include "oracle/ReferencePathfinding.h"

namespace quillrow::bench {
namespace {

struct Query {
	int startX, startY, endX, endY;
};

std::vector<Query> TapSearches(BoardWorld& world) {
	GamePlay3D& board = world.Board();
	const Pathfinding& search = *board.GetPathfinding();
	std::vector<Query> queries;
	for (const PlayerController* p : world.StandingPassengers()) {
		const int x = p->ParentTile->X;
		const int y = p->ParentTile->Y;
		for (const int column : BoardRules::ExitColumns(board.GridWidth()))
			queries.push_back({x, y, column, ExitRow});
		for (int row = 0; row <= 1; ++row)
			for (int column = 0; column < board.GridWidth(); ++column) {
				const PathNode* node = search.GetGrid().GetGridObject(column, row);
				if (BoardRules::IsWaitingColumn(board.GridWidth(), column) && node && node->IsWalkable)
					queries.push_back({x, y, column, row});
			}
	}
	return queries;
}

void PerSearch(benchmark::State& state, const std::size_t searches, const double secondsPerIteration) {
	state.counters["searches"] = static_cast<double>(searches);
	state.counters["us_per_search"] = searches > 0 ? secondsPerIteration * 1e6 / static_cast<double>(searches) : 0;
}

void RunLiteral(ReferencePathfinding& literal, const std::vector<Query>& queries) {
	for (const Query& q : queries)
		benchmark::DoNotOptimize(literal.FindPath(q.startX, q.startY, q.endX, q.endY));
}

void BM_SearchLiteral(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	const std::vector<Query> queries = TapSearches(world);
	ReferencePathfinding literal(world.Board().GetPathfinding()->GetGrid());
	const LoopTimer timer;
	for (auto _ : state)
		RunLiteral(literal, queries);
	PerSearch(state, queries.size(), timer.PerIteration(state));
}

void BM_SearchGame(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	const std::vector<Query> queries = TapSearches(world);
	Pathfinding& search = *world.Board().GetPathfinding();
	std::vector<PathNode*> path;
	const auto runGame = [&] {
		for (const Query& q : queries)
			benchmark::DoNotOptimize(search.FindPath(q.startX, q.startY, q.endX, q.endY, path));
	};
	const LoopTimer timer;
	for (auto _ : state)
		runGame();
	PerSearch(state, queries.size(), timer.PerIteration(state));
	// The ratio from both versions timed back to back, so that a busy machine
	// slows both alike.
	ReferencePathfinding literal(search.GetGrid());
	const double literalSeconds = MedianSeconds(7, 2, [&] { RunLiteral(literal, queries); });
	const double gameSeconds = MedianSeconds(7, 20, runGame);
	state.counters["x_literal"] = literalSeconds / gameSeconds;
	std::vector<const PathNode*> expanded;
	search.TraceExpansions(&expanded);
	runGame();
	search.TraceExpansions(nullptr);
	state.counters["expanded_per_search"] =
		queries.empty() ? 0 : static_cast<double>(expanded.size()) / static_cast<double>(queries.size());
}

const bool Registered = [] {
	for (int i = 0; i < static_cast<int>(Boards().size()); ++i) {
		const std::string& name = Boards()[static_cast<std::size_t>(i)].name;
		benchmark::RegisterBenchmark(("Search/literal/" + name).c_str(), BM_SearchLiteral, i)
			->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark(("Search/game/" + name).c_str(), BM_SearchGame, i)
			->Unit(benchmark::kMicrosecond);
	}
	return true;
}();

}  // namespace
}  // namespace quillrow::bench
