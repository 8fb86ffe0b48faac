// The path re-check on every benchmark board: after a move, every passenger asks
// whether it can reach the waiting area. The literal way searches from each
// passenger to each walkable waiting cell in turn; the game floods the board once
// per change of walkability and then looks each answer up.
//
// Rows: the movability answers alone, literal and game (the game's with a fresh
// flood, as the first re-check after a move pays it), with the game's speed-up
// (x_literal; target at least 1,000) and its cost against touching every cell
// once (x_floor); and the whole broadcast (PathDel: chains, outline, hidden
// colour, movability for every passenger), fresh and with the flood already
// current, against the literal broadcast (target under 5 us).

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchBoards.h"
#include "oracle/ReferencePathfinding.h"

namespace quillrow::bench {
namespace {

// The passengers the re-check asks about: standing or waiting, not chained.
std::vector<const FloorTileController*> AskedCells(GamePlay3D& board) {
	std::vector<const FloorTileController*> cells;
	for (const Ref<PlayerController>& p : board.AllPlayers)
		if (p && p->ParentTile && !p->IsChained())
			cells.push_back(p->ParentTile.Get());
	return cells;
}

// A change of walkability that leaves every cell as it was: the next question
// floods the board again.
void TouchWalkability(GamePlay3D& board) {
	Pathfinding& search = *board.GetPathfinding();
	const bool free = search.GetGrid().GetGridObject(0, 2)->IsWalkable;
	search.SetWalkable(0, 2, !free);
	search.SetWalkable(0, 2, free);
}

int LiteralMovable(ReferencePathfinding& literal, GamePlay3D& board, const std::vector<const FloorTileController*>& cells) {
	const int width = board.GridWidth();
	const auto isWaitingColumn = [width](int x) { return BoardRules::IsWaitingColumn(width, x); };
	int movable = 0;
	for (const FloorTileController* cell : cells)
		movable += ReferenceCanReachWaitingArea(literal, board.GetPathfinding()->GetGrid(), width, isWaitingColumn,
			cell->X, cell->Y);
	return movable;
}

int GameMovable(GamePlay3D& board, const std::vector<const FloorTileController*>& cells) {
	TouchWalkability(board);
	int movable = 0;
	for (const FloorTileController* cell : cells)
		movable += board.CanPlayerMoveToWaitingArea(*cell);
	return movable;
}

void Counters(benchmark::State& state, GamePlay3D& board, const std::size_t asked) {
	state.counters["passengers"] = static_cast<double>(board.AllPlayers.size());
	state.counters["asked"] = static_cast<double>(asked);
}

void BM_MovabilityLiteral(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	GamePlay3D& board = world.Board();
	const auto cells = AskedCells(board);
	ReferencePathfinding literal(board.GetPathfinding()->GetGrid());
	for (auto _ : state)
		benchmark::DoNotOptimize(LiteralMovable(literal, board, cells));
	Counters(state, board, cells.size());
}

void BM_MovabilityGame(benchmark::State& state, const int boardIndex) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	GamePlay3D& board = world.Board();
	const auto cells = AskedCells(board);
	ReferencePathfinding literal(board.GetPathfinding()->GetGrid());
	if (LiteralMovable(literal, board, cells) != GameMovable(board, cells))
		state.SkipWithError("the game's answers differ from the literal ones");
	for (auto _ : state)
		benchmark::DoNotOptimize(GameMovable(board, cells));
	Counters(state, board, cells.size());
	const double literalSeconds = MedianSeconds(5, 2, [&] { benchmark::DoNotOptimize(LiteralMovable(literal, board, cells)); });
	const double gameSeconds = MedianSeconds(9, 2000, [&] { benchmark::DoNotOptimize(GameMovable(board, cells)); });
	state.counters["x_literal"] = literalSeconds / gameSeconds;
	state.counters["x_floor"] = gameSeconds / TouchEveryCellSeconds(*board.GetPathfinding());
}

// The whole broadcast. `fresh` makes every run pay for a new flood.
void BM_PathDel(benchmark::State& state, const int boardIndex, const bool fresh) {
	BoardWorld world(Boards()[static_cast<std::size_t>(boardIndex)]);
	GamePlay3D& board = world.Board();
	const auto cells = AskedCells(board);
	const auto broadcast = [&] {
		if (fresh)
			TouchWalkability(board);
		GamePlay3D::PathDel().Invoke();
	};
	for (auto _ : state)
		broadcast();
	Counters(state, board, cells.size());
	// The literal broadcast did the same work, but asked the literal question: its
	// cost is the literal answers plus everything else the broadcast does.
	ReferencePathfinding literal(board.GetPathfinding()->GetGrid());
	const double literalAnswers = MedianSeconds(5, 2, [&] { benchmark::DoNotOptimize(LiteralMovable(literal, board, cells)); });
	const double gameAnswers = MedianSeconds(9, 2000, [&] { benchmark::DoNotOptimize(GameMovable(board, cells)); });
	const double whole = MedianSeconds(9, 2000, broadcast);
	const double rest = whole > (fresh ? gameAnswers : 0) ? whole - (fresh ? gameAnswers : 0) : 0;
	state.counters["x_literal"] = (literalAnswers + rest) / whole;
	state.counters["target_us"] = 5;
}

const bool Registered = [] {
	for (int i = 0; i < static_cast<int>(Boards().size()); ++i) {
		const std::string& name = Boards()[static_cast<std::size_t>(i)].name;
		benchmark::RegisterBenchmark(("Recheck/movability literal/" + name).c_str(), BM_MovabilityLiteral, i)
			->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark(("Recheck/movability game/" + name).c_str(), BM_MovabilityGame, i)
			->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark(("Recheck/PathDel fresh flood/" + name).c_str(), BM_PathDel, i, true)
			->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark(("Recheck/PathDel flood current/" + name).c_str(), BM_PathDel, i, false)
			->Unit(benchmark::kMicrosecond);
	}
	return true;
}();

}  // namespace
}  // namespace quillrow::bench
