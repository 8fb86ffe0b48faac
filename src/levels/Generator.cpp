#include "Generator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LevelModel.h"
#include "Playout.h"
#include "Solver.h"
#include "facts/GameFacts.h"
#include "engine/Random.h"
#include "level/LevelCensus.h"
#include "level/LevelFile.h"

namespace quillrow::levels {
namespace {

// The levels that bring each feature in, each an easy level of its own.
constexpr int HolesIntro = 6;
constexpr int TunnelIntro = 7;
constexpr int ChainIntro = 13;
constexpr int SecretIntro = 18;
constexpr int ReservedIntro = 24;
// Where the hand-set start of the curve ends and the formula takes over.
constexpr int CurveStart = 25;

constexpr int MaxAttempts = 24;
constexpr int SwapTries = 500;
// The second pass steers by how often a sensible player wins: rounds of a few swaps,
// each round kept when the measured win rate comes closer to the target.
constexpr int SteerRounds = 30;
constexpr int SwapsPerRound = 6;
constexpr int SteerGames = 16;
// The win rate asked for at difficulty 0 and the drop to difficulty 1.
constexpr double EasiestWinRate = 1.0;
constexpr double WinRateSpan = 0.85;
// Each slot short of the fewest an expert should need weighs like this much win rate,
// and the solver gets this many plays per slot count when it measures that.
constexpr double SlotWeight = 0.15;
constexpr std::int64_t SteerPlays = 4000;
constexpr std::int64_t ProofPlays = 200000;
// From level 25 on a level is made to need a given number of slots: rounds of swaps
// that make the plan wait more (never more than that number allows), each round
// followed by the solver trying to win with one slot fewer; the level is done when it
// cannot. The tries then come down one slot every few attempts.
constexpr int FewestAttempts = 12;
constexpr int TriesPerSlotCount = 3;
constexpr int FewestRounds = 200;
constexpr int SwapsPerFewestRound = 40;
constexpr std::int64_t FewestProofPlays = 100000;
constexpr int LookAheadRounds = 60;
constexpr int LookAheadGames = 24;
// From level 201 on the first tap matters. A level that needs every usable slot
// opens with a lane and is steered, in at most this many rounds of swaps, so that
// its wrong first taps lose; it gets this many tries at its slot count, and ships
// at once when no more than this many first taps still win. Of the other levels
// this share open through a gate, and all of them are asked to be this much easier
// for the look-ahead player, who almost never wins one that needs every slot.
constexpr int FirstTapTrapsFrom = 201;
constexpr int FirstTapRounds = 200;
constexpr int TopSlotTries = 6;
constexpr int FirstTapsLeftOpen = 2;
constexpr double GateShare = 0.5;
constexpr double TrapCompensation = 0.1;

enum class Kind { Passenger, Empty, Hole, Tunnel };

// A cell of the layout being made, numbered row by row from the row next to the
// exit row. A type of its own, so that it is never mixed up with a board cell or a
// passenger number.
struct LayoutCell {
	int index = 0;
	bool operator==(const LayoutCell&) const = default;
};

// The cells of the layout being made, in layout coordinates: row r (0 next to the
// exit row) and column j. Every row has the same width, so these are the board's
// own neighbours too.
struct Layout {
	int width = 0;
	int rows = 0;
	std::vector<Kind> kinds;
	std::vector<int> tunnelLengths;  // per tunnel cell

	Layout(int w, int r)
		: width(w), rows(r), kinds(static_cast<size_t>(w * r), Kind::Passenger), tunnelLengths(kinds.size(), 0) {}

	int Count() const { return static_cast<int>(kinds.size()); }
	LayoutCell At(int r, int j) const { return {r * width + j}; }
	int Row(LayoutCell c) const { return c.index / width; }
	int Column(LayoutCell c) const { return c.index % width; }
	bool Inside(int r, int j) const { return r >= 0 && r < rows && j >= 0 && j < width; }
	Kind& KindOf(LayoutCell c) { return kinds[static_cast<size_t>(c.index)]; }
	Kind KindOf(LayoutCell c) const { return kinds[static_cast<size_t>(c.index)]; }
	int& TunnelLength(LayoutCell c) { return tunnelLengths[static_cast<size_t>(c.index)]; }
	int TunnelLength(LayoutCell c) const { return tunnelLengths[static_cast<size_t>(c.index)]; }
	bool Walkable(LayoutCell c) const { return KindOf(c) == Kind::Passenger || KindOf(c) == Kind::Empty; }

	// Neighbours in the board's facing order: left, right, toward the exit row, away.
	std::vector<LayoutCell> Around(LayoutCell cell) const {
		const int r = Row(cell);
		const int j = Column(cell);
		std::vector<LayoutCell> out;
		const int dr[4] = {0, 0, -1, 1};
		const int dj[4] = {-1, 1, 0, 0};
		for (int d = 0; d < 4; ++d)
			if (Inside(r + dr[d], j + dj[d]))
				out.push_back(At(r + dr[d], j + dj[d]));
		return out;
	}
	// Every cell a passenger can stand on reaches the exit row once the board is clear.
	bool Connected() const {
		std::vector<std::uint8_t> seen(kinds.size(), 0);
		std::vector<LayoutCell> stack;
		for (int j = 0; j < width; ++j)
			if (Walkable(At(0, j))) {
				seen[static_cast<size_t>(At(0, j).index)] = 1;
				stack.push_back(At(0, j));
			}
		while (!stack.empty()) {
			const LayoutCell c = stack.back();
			stack.pop_back();
			for (const LayoutCell n : Around(c))
				if (!seen[static_cast<size_t>(n.index)] && Walkable(n)) {
					seen[static_cast<size_t>(n.index)] = 1;
					stack.push_back(n);
				}
		}
		for (int c = 0; c < Count(); ++c)
			if (Walkable({c}) && !seen[static_cast<size_t>(c)])
				return false;
		return true;
	}

	// Where a layout cell lies on a board `boardWidth` wide, and back.
	Cell OnBoard(LayoutCell c, int boardWidth) const {
		return {LevelInfo::RowOffset(boardWidth, width) + Column(c), Row(c) + FirstLevelRow};
	}
	LayoutCell FromBoard(Cell at, int boardWidth) const {
		return At(at.second - FirstLevelRow, at.first - LevelInfo::RowOffset(boardWidth, width));
	}
};

int Pick(Random& rng, int count) { return count <= 0 ? 0 : rng.Range(0, count); }

template <class T>
const T& PickFrom(Random& rng, const std::vector<T>& items) {
	return items[static_cast<size_t>(Pick(rng, static_cast<int>(items.size())))];
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Holes anywhere behind the front row, keeping every cell reachable.
void PlaceHoles(Layout& layout, Random& rng, int holes) {
	for (int tries = 0; holes > 0 && tries < 50 * holes; ++tries) {
		const int r = 1 + Pick(rng, layout.rows - 1);
		const LayoutCell c = layout.At(r, Pick(rng, layout.width));
		if (layout.KindOf(c) != Kind::Passenger)
			continue;
		layout.KindOf(c) = Kind::Hole;
		if (layout.Connected())
			--holes;
		else
			layout.KindOf(c) = Kind::Passenger;
	}
}

// A tunnel on a passenger cell behind the front row, with exactly one empty
// neighbour (its exit) and no other tunnel next to that exit.
bool PlaceTunnel(Layout& layout, Random& rng, int length) {
	for (int tries = 0; tries < 200; ++tries) {
		if (layout.rows < 2)
			return false;
		const int r = 1 + Pick(rng, layout.rows - 1);
		const LayoutCell cell = layout.At(r, Pick(rng, layout.width));
		if (layout.KindOf(cell) != Kind::Passenger)
			continue;
		const std::vector<LayoutCell> around = layout.Around(cell);
		bool clear = true;
		for (const LayoutCell n : around)
			if (layout.KindOf(n) == Kind::Empty || layout.KindOf(n) == Kind::Tunnel)
				clear = false;
		if (!clear)
			continue;
		std::vector<LayoutCell> exits;
		for (const LayoutCell n : around) {
			if (layout.KindOf(n) != Kind::Passenger)
				continue;
			bool nearOther = false;
			for (const LayoutCell m : layout.Around(n))
				nearOther = nearOther || (m != cell && layout.KindOf(m) == Kind::Tunnel);
			if (!nearOther)
				exits.push_back(n);
		}
		if (exits.empty())
			continue;
		const LayoutCell exit = PickFrom(rng, exits);
		layout.KindOf(cell) = Kind::Tunnel;
		layout.KindOf(exit) = Kind::Empty;
		if (!layout.Connected()) {
			layout.KindOf(cell) = Kind::Passenger;
			layout.KindOf(exit) = Kind::Passenger;
			continue;
		}
		layout.TunnelLength(cell) = length;
		return true;
	}
	return false;
}

bool NextToTunnel(const Layout& layout, LayoutCell cell) {
	for (const LayoutCell n : layout.Around(cell))
		if (layout.KindOf(n) == Kind::Tunnel)
			return true;
	return false;
}

int PassengerCount(const Layout& layout) {
	int count = 0;
	for (int c = 0; c < layout.Count(); ++c) {
		if (layout.KindOf({c}) == Kind::Passenger)
			++count;
		if (layout.KindOf({c}) == Kind::Tunnel)
			count += layout.TunnelLength({c});
	}
	return count;
}

// Makes the passengers a whole number of boatloads: a longer first tunnel, or empty
// tiles at the back away from the tunnels.
void RoundToBoatloads(Layout& layout) {
	const int extra = PassengerCount(layout) % SeatsPerBoat;
	if (extra == 0)
		return;
	for (int c = 0; c < layout.Count(); ++c)
		if (layout.KindOf({c}) == Kind::Tunnel) {
			layout.TunnelLength({c}) += SeatsPerBoat - extra;
			return;
		}
	int toEmpty = extra;
	for (int c = layout.Count() - 1; c >= 0 && toEmpty > 0; --c)
		if (layout.KindOf({c}) == Kind::Passenger && !NextToTunnel(layout, {c})) {
			layout.KindOf({c}) = Kind::Empty;
			--toEmpty;
		}
}

// The layout as level rows, every passenger of colour 0 for now.
std::vector<CellMatrixClass> LayoutRows(const Layout& layout) {
	std::vector<CellMatrixClass> rows(static_cast<size_t>(layout.rows));
	for (int r = 0; r < layout.rows; ++r)
		for (int j = 0; j < layout.width; ++j) {
			PassengerClass cell;
			const LayoutCell c = layout.At(r, j);
			switch (layout.KindOf(c)) {
			case Kind::Passenger: cell.passengers = {ColorClass{}}; break;
			case Kind::Empty: break;
			case Kind::Hole: cell.isDisabled = true; break;
			case Kind::Tunnel:
				cell.isTunnel = true;
				cell.passengers.assign(static_cast<size_t>(layout.TunnelLength(c)), ColorClass{});
				break;
			}
			rows[static_cast<size_t>(r)].cellArray.push_back(cell);
		}
	return rows;
}

std::vector<CellMatrixClass> Mirrored(const std::vector<CellMatrixClass>& rows) {
	std::vector<CellMatrixClass> out = rows;
	for (CellMatrixClass& row : out)
		std::reverse(row.cellArray.begin(), row.cellArray.end());
	return out;
}

// The passengers of a layout in the order the model numbers them: standing ones row
// by row, then each tunnel's queue (tunnels in board order, one exit each).
std::vector<ColorClass*> PassengerSlots(std::vector<CellMatrixClass>& rows) {
	std::vector<ColorClass*> out;
	for (CellMatrixClass& row : rows)
		for (PassengerClass& cell : row.cellArray)
			if (!cell.isTunnel && !cell.isDisabled && !cell.passengers.empty())
				out.push_back(&cell.passengers.front());
	for (CellMatrixClass& row : rows)
		for (PassengerClass& cell : row.cellArray)
			if (cell.isTunnel)
				for (ColorClass& c : cell.passengers)
					out.push_back(&c);
	return out;
}

// An order in which every passenger can walk out: at each step one of those that
// can leave now, chosen at random; for the first `shaft` steps the one farthest from
// the exit row, which digs a shaft straight in.
std::vector<int> PlanOrder(const LevelModel& model, Random& rng, int shaft = 0) {
	Play play(model);
	std::vector<int> order;
	const int total = static_cast<int>(model.Passengers().size());
	while (static_cast<int>(order.size()) < total) {
		std::vector<int> leaving = play.LeavingQueues(play.Region());
		if (leaving.empty())
			return {};
		if (static_cast<int>(order.size()) < shaft) {
			int deepest = 0;
			for (const int q : leaving)
				deepest = std::max(deepest, model.CellOf(q).second);
			std::erase_if(leaving, [&](int q) { return model.CellOf(q).second != deepest; });
		}
		const int q = PickFrom(rng, leaving);
		const int p = model.Queues()[static_cast<size_t>(q)].passengers[static_cast<size_t>(play.QueuePos(q))];
		play.Apply({q, p, TapKind::Wait});
		order.push_back(p);
	}
	return order;
}

struct PlanResult {
	bool wins = false;
	int maxWaiting = 0;
	double meanWaiting = 0;
};

// Plays the planned order under the rules: who boards and who waits follows from
// the colours; the plan fails when a tap would fill the last usable slot.
PlanResult RunPlan(const LevelModel& model, const std::vector<int>& order) {
	Play play(model);
	PlanResult result;
	double sum = 0;
	for (const int p : order) {
		if (play.IsChained(p))
			return result;
		const Move move{model.Passengers()[static_cast<size_t>(p)].queue, p,
			play.CanBoard(p) ? TapKind::Board : TapKind::Wait};
		if (move.kind == TapKind::Wait && play.Waiting() + 1 >= model.Slots())
			return result;
		play.Apply(move);
		result.maxWaiting = std::max(result.maxWaiting, play.Waiting());
		sum += play.Waiting();
	}
	result.wins = play.Won();
	result.meanWaiting = order.empty() ? 0 : sum / static_cast<double>(order.size());
	return result;
}

// How hard the plan is, 0 to 1: how close it comes to the last slot, and how long
// passengers stand waiting on the way.
double PlanDifficulty(const PlanResult& plan, int slots) {
	const double room = std::max(1, slots - 1);
	return Clamp01(0.65 * plan.maxWaiting / room + 0.35 * Clamp01(2.0 * plan.meanWaiting / room));
}

std::vector<int> BoatColours(int boats, int colors, Random& rng) {
	std::vector<int> palette;
	for (int c = 0; c < colors; ++c)
		palette.push_back(c);
	// Which colours a level uses is part of its look: a random pick of the palette.
	for (int i = static_cast<int>(palette.size()) - 1; i > 0; --i)
		std::swap(palette[static_cast<size_t>(i)], palette[static_cast<size_t>(Pick(rng, i + 1))]);
	std::vector<int> out;
	for (int b = 0; b < boats; ++b) {
		if (b < colors) {
			out.push_back(b);
			continue;
		}
		int c = Pick(rng, colors);
		if (colors > 1 && c == out.back())
			c = (c + 1 + Pick(rng, colors - 1)) % colors;
		out.push_back(c);
	}
	// Every colour appears; then the order is shuffled without two alike in a row.
	for (int i = static_cast<int>(out.size()) - 1; i > 0; --i)
		std::swap(out[static_cast<size_t>(i)], out[static_cast<size_t>(Pick(rng, i + 1))]);
	for (int pass = 0; pass < 4; ++pass)
		for (size_t i = 1; i < out.size(); ++i)
			if (out[i] == out[i - 1])
				for (size_t k = 0; k < out.size(); ++k)
					if (out[k] != out[i] && (k == 0 || out[k - 1] != out[i]) && (k + 1 >= out.size() || out[k + 1] != out[i])
						&& (i < 2 || out[i - 2] != out[k]) && (i + 1 >= out.size() || out[i + 1] != out[k])) {
						std::swap(out[i], out[k]);
						break;
					}
	for (int& c : out)
		c = palette[static_cast<size_t>(c)];
	return out;
}

// The passengers' colours along the planned order, tried on the model as they change.
struct PassengerKind {
	int color = 0;
	bool reserved = false;
	bool operator==(const PassengerKind&) const = default;
};

struct Colouring {
	LevelModel& model;
	const std::vector<int>& order;
	std::vector<PassengerKind> kinds;  // per step of the order
	PlanResult plan;

	void Apply() {
		for (size_t t = 0; t < order.size(); ++t)
			model.SetKind(order[t], kinds[t].color, kinds[t].reserved);
	}
	PlanResult Run() {
		Apply();
		return RunPlan(model, order);
	}
	// Two steps close together in the order: a at random, b up to `window` after it.
	std::pair<size_t, size_t> NearPair(Random& rng, int window) const {
		const int a = Pick(rng, static_cast<int>(order.size()));
		const int b = std::min(static_cast<int>(order.size()) - 1, a + 1 + Pick(rng, window));
		return {static_cast<size_t>(a), static_cast<size_t>(b)};
	}
	// The pair the `s`-th swap of a round tries: a near pair, and on every other swap
	// two steps anywhere in the order instead. The near pair is drawn either way, so
	// a level's random draws do not depend on which of the two is kept.
	std::pair<size_t, size_t> SwapPair(Random& rng, int window, int s) const {
		std::pair<size_t, size_t> pair = NearPair(rng, window);
		if (s % 2 == 1)
			pair = {static_cast<size_t>(Pick(rng, static_cast<int>(kinds.size()))),
				static_cast<size_t>(Pick(rng, static_cast<int>(kinds.size())))};
		return pair;
	}
};

// The cells, tunnels and holes of a level, before any passenger has a colour.
Layout MakeLayout(const LevelRecipe& recipe, Random& rng) {
	Layout layout(recipe.width, recipe.rows);
	PlaceHoles(layout, rng, recipe.holes);
	for (int t = 0; t < recipe.tunnels; ++t)
		PlaceTunnel(layout, rng, recipe.tunnelLength);
	RoundToBoatloads(layout);
	return layout;
}

// A board with an outline: holes laid out as the shape asks, the same on the left
// and the right, then the tunnels. A shape that would cut a cell off from the exit
// row is dropped for the plain rectangle.
Layout MakeShapedLayout(const LevelRecipe& recipe, Random& rng) {
	const int w = recipe.width;
	const int rows = recipe.rows;
	Layout layout(w, rows);
	const auto hole = [&](int r, int j) {
		if (r < 1 || r >= rows || j < 0 || j >= w)
			return;
		layout.KindOf(layout.At(r, j)) = Kind::Hole;
		layout.KindOf(layout.At(r, w - 1 - j)) = Kind::Hole;
	};
	// The middle columns that stay open: one on an odd board, two on an even one.
	const int middleLeft = (w - 1) / 2;
	const int half = (w + 1) / 2;
	switch (recipe.shape) {
	case BoardShape::Plain:
		for (int h = 0; h < (recipe.holes + 1) / 2; ++h) {
			const int r = 1 + Pick(rng, rows - 1);
			const int j = Pick(rng, half);
			const Layout before = layout;
			hole(r, j);
			if (!layout.Connected())
				layout = before;
		}
		break;
	case BoardShape::Stacks: {
		const int stack = 1 + Pick(rng, 2);
		const int from = 1 + Pick(rng, 2);
		for (int j = 0; j < half; ++j)
			if (j % (stack + 1) == stack)
				for (int r = from; r < rows; ++r)
					hole(r, j);
		break;
	}
	case BoardShape::Neck: {
		const int k = 2 + Pick(rng, std::max(1, rows - 4));
		for (int j = 0; j < middleLeft; ++j)
			hole(k, j);
		break;
	}
	case BoardShape::Islands: {
		const int k = 2 + Pick(rng, std::max(1, rows - 4));
		for (int j = 0; j < half; ++j)
			if (j != 1)
				hole(k, j);
		for (int r = k + 1; r < rows; ++r)
			hole(r, middleLeft);
		break;
	}
	case BoardShape::Vase: {
		const int from = 2 + Pick(rng, std::max(1, rows / 3));
		const int to = std::min(rows - 2, from + 1 + Pick(rng, 2));
		const int depth = 1 + Pick(rng, std::max(1, middleLeft - 1));
		for (int r = from; r <= to; ++r)
			for (int j = 0; j < depth; ++j)
				hole(r, j);
		break;
	}
	case BoardShape::Ring: {
		const int from = 2 + Pick(rng, std::max(1, rows / 3));
		const int to = std::min(rows - 2, from + 1 + Pick(rng, 3));
		const int side = 1 + Pick(rng, std::max(1, middleLeft - 1));
		for (int r = from; r <= to; ++r)
			for (int j = side; j < half; ++j)
				hole(r, j);
		break;
	}
	}
	if (!layout.Connected())
		layout = Layout(w, rows);
	// The lane, down the middle column (the two middle ones on an even board) until
	// it meets a hole. Empty tiles only open the board, so every cell still reaches
	// the exit row.
	for (int r = 0; r < std::min(recipe.lane, rows - 1); ++r) {
		const LayoutCell left = layout.At(r, middleLeft);
		const LayoutCell right = layout.At(r, w - 1 - middleLeft);
		if (layout.KindOf(left) != Kind::Passenger || layout.KindOf(right) != Kind::Passenger)
			break;
		layout.KindOf(left) = Kind::Empty;
		layout.KindOf(right) = Kind::Empty;
	}
	// The gate: the front row walled off but for its middle cells, unless that cuts a
	// cell off from the exit row.
	if (recipe.gate > 0 && recipe.gate < w) {
		const Layout before = layout;
		for (int j = 0; j < (w - recipe.gate) / 2; ++j) {
			layout.KindOf(layout.At(0, j)) = Kind::Hole;
			layout.KindOf(layout.At(0, w - 1 - j)) = Kind::Hole;
		}
		if (!layout.Connected())
			layout = before;
	}
	for (int t = 0; t < recipe.tunnels; ++t)
		PlaceTunnel(layout, rng, recipe.tunnelLength);
	RoundToBoatloads(layout);
	return layout;
}

// Chains on standing passengers that at least two standing neighbours leave before
// them in the plan, then secrets on standing passengers behind the front row. The
// standing passengers are the model's first ones, row by row.
void PlaceChainsAndSecrets(LevelInfo& level, const Layout& layout, const LevelModel& model,
	const std::vector<int>& order, const LevelRecipe& recipe, Random& rng) {
	std::vector<int> rank(order.size(), 0);
	for (size_t t = 0; t < order.size(); ++t)
		rank[static_cast<size_t>(order[t])] = static_cast<int>(t);
	const std::vector<ColorClass*> slots = PassengerSlots(level.newCellMatrix);
	int standingCount = 0;
	for (const CellMatrixClass& row : level.newCellMatrix)
		for (const PassengerClass& cell : row.cellArray)
			standingCount += !cell.isTunnel && !cell.isDisabled && !cell.passengers.empty() ? 1 : 0;
	const auto cellOf = [&](int p) { return model.CellOf(model.Passengers()[static_cast<size_t>(p)].queue); };
	const auto firstOn = [&](int queue) { return model.Queues()[static_cast<size_t>(queue)].passengers.front(); };

	std::vector<int> candidates;
	for (int p = 0; p < standingCount; ++p) {
		int before = 0;
		for (const LayoutCell n : layout.Around(layout.FromBoard(cellOf(p), model.Width()))) {
			if (layout.KindOf(n) != Kind::Passenger)
				continue;
			const Cell at = layout.OnBoard(n, model.Width());
			const int q = model.QueueAt(at.second * model.Width() + at.first);
			if (q >= 0 && rank[static_cast<size_t>(firstOn(q))] < rank[static_cast<size_t>(p)])
				++before;
		}
		if (before >= 2)
			candidates.push_back(p);
	}
	for (int c = 0; c < recipe.chained && !candidates.empty(); ++c) {
		const size_t i = static_cast<size_t>(Pick(rng, static_cast<int>(candidates.size())));
		slots[static_cast<size_t>(candidates[i])]->isChained = true;
		candidates.erase(candidates.begin() + static_cast<long>(i));
	}
	std::vector<int> hidden;
	for (int p = 0; p < standingCount; ++p)
		if (cellOf(p).second > FirstLevelRow && !slots[static_cast<size_t>(p)]->isChained)
			hidden.push_back(p);
	for (int s = 0; s < recipe.secret && !hidden.empty(); ++s) {
		const size_t i = static_cast<size_t>(Pick(rng, static_cast<int>(hidden.size())));
		slots[static_cast<size_t>(hidden[i])]->isSecret = true;
		hidden.erase(hidden.begin() + static_cast<long>(i));
	}
}

// The boats, and their passengers along the plan: boat b takes the steps 3b to
// 3b + 2 of the order, and a boat with a reserved seat one reserved passenger of them.
std::vector<PassengerKind> GiveBoats(LevelInfo& level, const LevelRecipe& recipe, int passengers, Random& rng) {
	const int boats = static_cast<int>(level.busConfigs.size());
	const std::vector<int> colours = BoatColours(boats, std::min(recipe.colors, boats), rng);
	std::vector<int> reservedBoats;
	for (int b = 1; b < boats; ++b)
		reservedBoats.push_back(b);
	for (int i = static_cast<int>(reservedBoats.size()) - 1; i > 0; --i)
		std::swap(reservedBoats[static_cast<size_t>(i)], reservedBoats[static_cast<size_t>(Pick(rng, i + 1))]);
	reservedBoats.resize(std::min(reservedBoats.size(), static_cast<size_t>(recipe.reservedBoats)));
	std::vector<PassengerKind> kinds(static_cast<size_t>(passengers));
	for (int b = 0; b < boats; ++b) {
		const int colour = colours[static_cast<size_t>(b)];
		level.busConfigs[static_cast<size_t>(b)] = {colour, SeatsPerBoat, 0};
		for (int s = 0; s < SeatsPerBoat; ++s)
			kinds[static_cast<size_t>(b * SeatsPerBoat + s)].color = colour;
	}
	for (const int b : reservedBoats) {
		level.busConfigs[static_cast<size_t>(b)].reservedCount = 1;
		kinds[static_cast<size_t>(b * SeatsPerBoat + Pick(rng, SeatsPerBoat))].reserved = true;
	}
	return kinds;
}

// Swaps of colour between passengers close together in the plan, kept while the
// plan still wins and the difficulty it asks comes no further from the target.
void SwapTowardPlanDifficulty(Colouring& colouring, double difficulty, Random& rng) {
	const int slots = colouring.model.Slots();
	const int window = 2 + 2 * slots;
	auto& kinds = colouring.kinds;
	double current = PlanDifficulty(colouring.plan, slots);
	for (int tries = 0; tries < SwapTries && std::abs(current - difficulty) > 0.02; ++tries) {
		const auto [a, b] = colouring.NearPair(rng, window);
		if (kinds[a] == kinds[b])
			continue;
		std::swap(kinds[a], kinds[b]);
		const PlanResult trial = colouring.Run();
		const double d = PlanDifficulty(trial, slots);
		if (trial.wins && std::abs(d - difficulty) <= std::abs(current - difficulty)) {
			colouring.plan = trial;
			current = d;
		} else {
			std::swap(kinds[a], kinds[b]);
		}
	}
}

// Rounds of a few swaps steered by the sensible player's win rate and, past the
// hand-set start, by the fewest slots the solver needs: a harder level should leave
// even a player who sees every move less room to spare. A round is kept when the
// measure comes closer to the target.
void SteerByPlayers(Colouring& colouring, const LevelRecipe& recipe, double difficulty, Random& rng) {
	LevelModel& model = colouring.model;
	auto& kinds = colouring.kinds;
	const int window = 2 + 2 * model.Slots();
	const double targetWin = EasiestWinRate - WinRateSpan * difficulty;
	const int wantedSlots = recipe.number >= CurveStart
		? 1 + static_cast<int>(std::lround(difficulty * (model.Slots() - 2)))
		: 0;
	const auto score = [&](double winRate) {
		double miss = std::abs(winRate - targetWin);
		if (wantedSlots > 1) {
			const int fewest = Solver::MinimumSlots(model, SteerPlays).atMost;
			miss += SlotWeight * std::max(0, wantedSlots - (fewest == 0 ? model.Slots() : fewest));
		}
		return miss;
	};
	colouring.Apply();
	double best = score(SensibleWinRate(model, rng, SteerGames));
	for (int round = 0; round < SteerRounds && best > 0.07; ++round) {
		const std::vector<PassengerKind> before = kinds;
		const PlanResult beforePlan = colouring.plan;
		for (int s = 0; s < SwapsPerRound; ++s) {
			const auto [a, b] = colouring.NearPair(rng, window);
			std::swap(kinds[a], kinds[b]);
			const PlanResult trial = colouring.Run();
			if (trial.wins)
				colouring.plan = trial;
			else
				std::swap(kinds[a], kinds[b]);
		}
		colouring.Apply();
		const double measured = score(SensibleWinRate(model, rng, SteerGames));
		if (measured < best) {
			best = measured;
		} else {
			kinds = before;
			colouring.plan = beforePlan;
		}
	}
	colouring.Apply();
}

// The passengers a list of board taps takes, in order.
std::vector<int> PassengerOrder(const LevelModel& model, const std::vector<Cell>& taps) {
	std::vector<size_t> taken(model.Queues().size(), 0);
	std::vector<int> order;
	for (const Cell& at : taps) {
		const int q = model.QueueAt(at.second * model.Width() + at.first);
		order.push_back(model.Queues()[static_cast<size_t>(q)].passengers[taken[static_cast<size_t>(q)]++]);
	}
	return order;
}

// Makes the level need `fewest` slots. The plan must keep winning with no more than
// `fewest` - 1 passengers waiting; the solver then tries to win with one slot fewer.
// Each line of taps it wins with is kept, and colours are swapped (close together in
// the plan, or anywhere) so that those lines stop winning with that slot fewer while
// the plan still wins, waiting as much as it may for as long as it can. Done when the
// solver proves it cannot win; given up when it cannot tell or the rounds run out.
bool PushTowardFewest(Colouring& colouring, int fewest, Random& rng) {
	if (fewest <= 1)
		return true;  // the plan boards everyone straight away
	LevelModel& model = colouring.model;
	auto& kinds = colouring.kinds;
	const int cap = fewest - 1;
	const int slots = model.Slots();
	const int window = 2 + 2 * slots;
	std::vector<std::vector<int>> beaten;  // lines that won with a slot fewer
	const auto stillWinning = [&] {
		int count = 0;
		for (const std::vector<int>& line : beaten) {
			const PlanResult r = RunPlan(model, line);
			count += r.wins && r.maxWaiting <= cap - 1 ? 1 : 0;
		}
		return count;
	};
	const auto bound = [&] {
		colouring.Apply();
		return Solver::WaitsBeforeBoarding(model, Play(model));
	};
	int winning = 0;
	int waits = std::min(cap, bound());
	for (int round = 0; round < FewestRounds; ++round) {
		if (colouring.plan.maxWaiting >= cap && winning == 0) {
			colouring.Apply();
			model.SetSlots(fewest - 1);
			const Solution solution = Solver::Solve(model, FewestProofPlays);
			model.SetSlots(slots);
			if (solution.verdict == Verdict::Lost)
				return true;
			if (solution.verdict == Verdict::Undecided) {
				return false;
			}
			beaten.push_back(PassengerOrder(model, solution.taps));
			winning = 1;
		}
		for (int s = 0; s < SwapsPerFewestRound; ++s) {
			const auto [a, b] = colouring.SwapPair(rng, window, s);
			if (kinds[a] == kinds[b])
				continue;
			std::swap(kinds[a], kinds[b]);
			const PlanResult trial = colouring.Run();
			const PlanResult& plan = colouring.plan;
			bool keep = trial.wins && trial.maxWaiting <= cap;
			int now = winning;
			int nowWaits = waits;
			if (keep) {
				now = stillWinning();
				nowWaits = std::min(cap, bound());
				keep = now < winning
					|| (now == winning
						&& (nowWaits > waits
							|| (nowWaits == waits
								&& (trial.maxWaiting > plan.maxWaiting
									|| (trial.maxWaiting == plan.maxWaiting && trial.meanWaiting >= plan.meanWaiting)))));
			}
			if (keep) {
				colouring.plan = trial;
				winning = now;
				waits = nowWaits;
			} else {
				std::swap(kinds[a], kinds[b]);
			}
		}
	}
	return false;
}

// Then rounds of a few swaps steered by how often a player who looks one tap ahead
// wins, toward the level's target, keeping what proves the slots: the plan still
// wins with no more than `fewest` - 1 waiting, and the solver still loses with a slot
// fewer. A round is kept when the win rate comes closer to the target.
void SteerLookAhead(Colouring& colouring, int fewest, double target, Random& rng) {
	if (fewest <= 1)
		return;
	LevelModel& model = colouring.model;
	auto& kinds = colouring.kinds;
	const int cap = fewest - 1;
	const int slots = model.Slots();
	const int window = 2 + 2 * slots;
	const auto stillNeeds = [&] {
		colouring.Apply();
		model.SetSlots(fewest - 1);
		const bool lost = Solver::Solve(model, FewestProofPlays).verdict == Verdict::Lost;
		model.SetSlots(slots);
		return lost;
	};
	colouring.Apply();
	double miss = std::abs(LookAheadWinRate(model, rng, LookAheadGames) - target);
	for (int round = 0; round < LookAheadRounds && miss > 0.06; ++round) {
		const std::vector<PassengerKind> before = kinds;
		const PlanResult beforePlan = colouring.plan;
		for (int s = 0; s < SwapsPerRound; ++s) {
			const auto [a, b] = colouring.SwapPair(rng, window, s);
			if (kinds[a] == kinds[b])
				continue;
			std::swap(kinds[a], kinds[b]);
			const PlanResult trial = colouring.Run();
			if (trial.wins && trial.maxWaiting <= cap)
				colouring.plan = trial;
			else
				std::swap(kinds[a], kinds[b]);
		}
		colouring.Apply();
		const double measured = std::abs(LookAheadWinRate(model, rng, LookAheadGames) - target);
		if (measured < miss && stillNeeds()) {
			miss = measured;
		} else {
			kinds = before;
			colouring.plan = beforePlan;
		}
	}
	colouring.Apply();
}

// The legal first taps from which a level can still be won, apart from the plan's
// own first tap, each with the passengers a winning line takes from there (the tap
// itself first); and how many the solver could not settle.
struct FirstTaps {
	std::vector<std::vector<int>> winningLines;
	int unknown = 0;
	int Open() const { return static_cast<int>(winningLines.size()) + unknown; }
};

FirstTaps WinningFirstTaps(const LevelModel& model, int planFirst) {
	FirstTaps out;
	const Play start(model);
	for (const Move& m : start.Moves()) {
		if (m.passenger == planFirst)
			continue;
		Play next = start;
		next.Apply(m);
		const Solution solution = Solver::SolveFrom(model, next, FewestProofPlays);
		if (solution.verdict == Verdict::Undecided) {
			++out.unknown;
		} else if (solution.verdict == Verdict::Winnable) {
			std::vector<Cell> taps{model.CellOf(m.queue)};
			taps.insert(taps.end(), solution.taps.begin(), solution.taps.end());
			out.winningLines.push_back(PassengerOrder(model, taps));
		}
	}
	return out;
}

// On a level that needs every usable slot, the wrong first taps are made to lose:
// a passenger parked before the plan's peak takes the slot the peak needs, unless
// its boat comes first or another way in waits less. The solver's winning line from
// each such first tap is kept, and colours are swapped, as for the fewest slots,
// until those lines lose while the plan still wins; then the first taps are measured
// again. Each line the solver finds winning with one slot fewer is kept as well and
// must stay lost, so that the level still needs every slot; the colouring with the
// fewest first taps that still win, among those whose proof holds, is the one kept.
// (On a level with a slot to spare no single tap can lose: parking one passenger
// more than a winning line does costs one slot at most.)
void SteerFirstTaps(Colouring& colouring, int fewest, Random& rng) {
	LevelModel& model = colouring.model;
	const int slots = model.Slots();
	if (fewest < slots || colouring.order.empty())
		return;
	auto& kinds = colouring.kinds;
	const int cap = fewest - 1;
	const int window = 2 + 2 * slots;
	const int planFirst = colouring.order.front();
	std::vector<std::vector<int>> firstLines;  // lines from a wrong first tap that won
	std::vector<std::vector<int>> easyLines;   // lines that won with a slot fewer
	const auto winningCount = [&] {
		int count = 0;
		for (const std::vector<int>& line : firstLines)
			count += RunPlan(model, line).wins ? 1 : 0;
		return count;
	};
	const auto easyWins = [&] {
		model.SetSlots(slots - 1);
		bool wins = false;
		for (const std::vector<int>& line : easyLines)
			wins = wins || RunPlan(model, line).wins;
		model.SetSlots(slots);
		return wins;
	};
	// Whether the level still loses with a slot fewer; a line that wins is kept.
	const auto stillNeeds = [&] {
		colouring.Apply();
		model.SetSlots(slots - 1);
		const Solution solution = Solver::Solve(model, FewestProofPlays);
		if (solution.verdict == Verdict::Winnable)
			easyLines.push_back(PassengerOrder(model, solution.taps));
		model.SetSlots(slots);
		return solution.verdict == Verdict::Lost;
	};
	colouring.Apply();
	FirstTaps taps = WinningFirstTaps(model, planFirst);
	std::vector<PassengerKind> best = kinds;
	PlanResult bestPlan = colouring.plan;
	int bestOpen = taps.Open();
	int winning = 0;
	for (int round = 0; round < FirstTapRounds && bestOpen > 0; ++round) {
		if (winning == 0) {
			if (round > 0) {
				const bool needs = stillNeeds();
				if (needs) {
					taps = WinningFirstTaps(model, planFirst);
					if (taps.Open() < bestOpen) {
						best = kinds;
						bestPlan = colouring.plan;
						bestOpen = taps.Open();
					}
				} else {
					// Back to the last colouring that held, with the easy line to avoid.
					kinds = best;
					colouring.plan = bestPlan;
					colouring.Apply();
				}
			}
			firstLines.insert(firstLines.end(), taps.winningLines.begin(), taps.winningLines.end());
			taps.winningLines.clear();
			winning = winningCount();
			if (winning == 0)
				break;  // only unknown first taps are left
		}
		for (int s = 0; s < SwapsPerFewestRound; ++s) {
			const auto [a, b] = colouring.SwapPair(rng, window, s);
			if (kinds[a] == kinds[b])
				continue;
			std::swap(kinds[a], kinds[b]);
			const PlanResult trial = colouring.Run();
			const PlanResult& plan = colouring.plan;
			bool keep = trial.wins && trial.maxWaiting <= cap && !easyWins();
			int now = winning;
			if (keep) {
				now = winningCount();
				keep = now < winning || (now == winning && trial.meanWaiting >= plan.meanWaiting);
			}
			if (keep) {
				colouring.plan = trial;
				winning = now;
			} else {
				std::swap(kinds[a], kinds[b]);
			}
		}
	}
	kinds = best;
	colouring.plan = bestPlan;
	colouring.Apply();
}

// One try at a level: the layout, the plan, the chains and secrets, the boats, then
// the colours swapped toward the difficulty asked for: with `fewest` 0 by the plan's
// waiting and the players, else toward needing that many slots.
std::optional<GeneratedLevel> Attempt(const LevelRecipe& recipe, Random& rng, double difficulty, int fewest = 0) {
	const Layout layout = fewest > 0 ? MakeShapedLayout(recipe, rng) : MakeLayout(recipe, rng);
	GeneratedLevel out;
	out.recipe = recipe;
	LevelInfo& level = out.level;
	level.gridX = recipe.width;
	level.gridY = recipe.rows;
	level.newCellMatrix = LayoutRows(layout);
	const int passengers = PassengerCount(layout);
	const int boats = passengers / SeatsPerBoat;
	if (boats < 1)
		return std::nullopt;
	level.busConfigs.assign(static_cast<size_t>(boats), BusConfiguration{});
	level.cellMatrix = Mirrored(level.newCellMatrix);

	std::optional<LevelModel> model = LevelModel::Build(level, true, recipe.number);
	if (!model)
		return std::nullopt;
	const std::vector<int> order =
		fewest > 0 ? PlanOrder(*model, rng, fewest - 1 + SeatsPerBoat) : PlanOrder(*model, rng);
	if (static_cast<int>(order.size()) != passengers)
		return std::nullopt;
	PlaceChainsAndSecrets(level, layout, *model, order, recipe, rng);
	model = LevelModel::Build(level, true, recipe.number);  // with the chains recorded
	if (!model)
		return std::nullopt;

	Colouring colouring{*model, order, GiveBoats(level, recipe, passengers, rng), {}};
	model->SetBoats(level.busConfigs);
	if (fewest > 1) {
		// The first boat's passengers moved to the bottom of the shaft the plan digs:
		// the fewest - 1 dug out before them wait, for the boats that follow.
		auto& kinds = colouring.kinds;
		const size_t shaft = std::min(static_cast<size_t>(fewest - 1), kinds.size() - SeatsPerBoat);
		std::rotate(kinds.begin(), kinds.begin() + SeatsPerBoat, kinds.begin() + SeatsPerBoat + static_cast<long>(shaft));
	}
	colouring.plan = colouring.Run();
	if (!colouring.plan.wins)
		return std::nullopt;
	if (fewest > 0) {
		if (!PushTowardFewest(colouring, fewest, rng))
			return std::nullopt;
		SteerLookAhead(colouring, fewest, recipe.lookAheadWinRate, rng);
		if (recipe.number >= FirstTapTrapsFrom)
			SteerFirstTaps(colouring, fewest, rng);
		out.fewestSlots = fewest;
	} else {
		SwapTowardPlanDifficulty(colouring, difficulty, rng);
		SteerByPlayers(colouring, recipe, difficulty, rng);
	}

	const std::vector<ColorClass*> slots = PassengerSlots(level.newCellMatrix);
	for (size_t t = 0; t < order.size(); ++t) {
		slots[static_cast<size_t>(order[t])]->color = colouring.kinds[t].color;
		slots[static_cast<size_t>(order[t])]->isReserved = colouring.kinds[t].reserved;
	}
	level.cellMatrix = Mirrored(level.newCellMatrix);
	out.planMaxWaiting = colouring.plan.maxWaiting;
	return out;
}

// Whether a made level may ship: it reads back as written, breaks no rule of the
// census, and the solver wins both layouts.
bool Proven(const LevelInfo& level, int number) {
	const LevelLoad load = ParseLevel(WriteLevel(level), "generated");
	if (!load.Ok() || !(*load.level == level) || !CheckLevel(level, "generated").empty())
		return false;
	for (const bool mirror : {true, false}) {
		if (!LevelCensus::CheckLayout(level, mirror).empty())
			return false;
		const std::optional<LevelModel> model = LevelModel::Build(level, mirror, number);
		if (!model || Solver::Solve(*model, ProofPlays).verdict != Verdict::Winnable)
			return false;
	}
	return true;
}

// Whether both layouts need as many slots as the level was made to: each loses with
// one fewer.
bool BothNeed(const LevelInfo& level, int number, int fewest) {
	if (fewest <= 1)
		return true;
	for (const bool mirror : {true, false}) {
		std::optional<LevelModel> model = LevelModel::Build(level, mirror, number);
		if (!model)
			return false;
		model->SetSlots(fewest - 1);
		if (Solver::Solve(*model, FewestProofPlays).verdict != Verdict::Lost)
			return false;
	}
	return true;
}

// How many legal first taps of the layout played first still win (the mirror's
// are the same): unknown ones count as winning.
int WinningFirstTapCount(const LevelInfo& level, int number) {
	const std::optional<LevelModel> model = LevelModel::Build(level, true, number);
	if (!model)
		return std::numeric_limits<int>::max();
	const FirstTaps taps = WinningFirstTaps(*model, -1);
	return taps.Open();
}

int Jitter(Random& rng, int low, int high) { return low + Pick(rng, high - low + 1); }

// The fewest slots a level from 25 on is made to need: a base that rises from 2 to
// 4 or 5, every tenth level two above it, and from 201 on a level that needs every
// usable slot on the fifth of each ten and on every twentieth's seventh.
int FewestSlotsFor(int number) {
	const int slots = UsableSlots(number);
	int base = 2;
	if (number >= 50)
		base = 3;
	if (number >= 100)
		base = number % 2 == 0 ? 3 : 4;
	if (number >= 150)
		base = 4;
	if (number > 300 && number % 10 >= 3 && number % 10 <= 7)
		base = 5;
	int fewest = base;
	if (number % 10 == 0)
		fewest = base + 2;
	if (number > 200 && number % 20 == 3)
		fewest = slots - 1;
	if (number > 200 && (number % 10 == 5 || number % 10 == 7))
		fewest = slots;
	return std::min(fewest, slots);
}

}  // namespace

LevelInfo Generator::Tutorial() {
	// Two rows of one boatload each, the first row the first boat's colour.
	LevelInfo level;
	level.gridX = SeatsPerBoat;
	level.gridY = 2;
	const auto row = [](int color) {
		CellMatrixClass r;
		for (int i = 0; i < SeatsPerBoat; ++i)
			r.cellArray.push_back(PassengerClass{{ColorClass{color, false, false, false}}, false, false});
		return r;
	};
	level.newCellMatrix = {row(0), row(1)};
	level.cellMatrix = level.newCellMatrix;
	level.busConfigs = {{0, SeatsPerBoat, 0}, {1, SeatsPerBoat, 0}};
	return level;
}

int Generator::FirstLevelWith(const std::string& feature) {
	if (feature == "holes")
		return HolesIntro;
	if (feature == "tunnel")
		return TunnelIntro;
	if (feature == "chained")
		return ChainIntro;
	if (feature == "secret")
		return SecretIntro;
	if (feature == "reserved")
		return ReservedIntro;
	return 0;
}

LevelRecipe Generator::RecipeFor(const int number) {
	// The start of the curve, set by hand: each feature alone on a small, easy board
	// first, the controls (levels 5, 10, 12) each met by a level that wants them.
	struct Row {
		int n, width, rows, colors, holes, tunnels, tunnelLength, chained, secret, reserved;
		double difficulty;
	};
	static const Row start[] = {
		{2, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0.15},
		{3, 4, 3, 3, 0, 0, 0, 0, 0, 0, 0.2},
		{4, 5, 3, 3, 0, 0, 0, 0, 0, 0, 0.25},
		{5, 5, 4, 4, 0, 0, 0, 0, 0, 0, 0.4},
		{6, 4, 3, 3, 1, 0, 0, 0, 0, 0, 0.05},
		{7, 5, 3, 3, 0, 1, 3, 0, 0, 0, 0.1},
		{8, 6, 4, 4, 0, 1, 3, 0, 0, 0, 0.3},
		{9, 6, 4, 4, 2, 0, 0, 0, 0, 0, 0.35},
		{10, 6, 5, 5, 0, 0, 0, 0, 0, 0, 0.6},
		{11, 5, 4, 4, 0, 0, 0, 0, 0, 0, 0.2},
		{12, 6, 5, 5, 0, 1, 4, 0, 0, 0, 0.45},
		{13, 5, 3, 3, 0, 0, 0, 2, 0, 0, 0.1},
		{14, 6, 5, 4, 0, 0, 0, 2, 0, 0, 0.35},
		{15, 7, 5, 5, 0, 1, 3, 0, 0, 0, 0.4},
		{16, 7, 5, 5, 3, 0, 0, 2, 0, 0, 0.4},
		{17, 7, 6, 5, 0, 0, 0, 0, 0, 0, 0.45},
		{18, 5, 4, 4, 0, 0, 0, 0, 3, 0, 0.15},
		{19, 7, 6, 5, 0, 1, 3, 0, 3, 0, 0.45},
		{20, 7, 6, 6, 0, 0, 0, 0, 0, 0, 0.65},
		{21, 6, 5, 5, 0, 0, 0, 0, 0, 0, 0.25},
		{22, 7, 6, 6, 0, 0, 0, 3, 2, 0, 0.45},
		{23, 7, 6, 6, 0, 2, 3, 0, 0, 0, 0.45},
		{24, 5, 4, 4, 0, 0, 0, 0, 0, 1, 0.1},
	};
	LevelRecipe recipe;
	recipe.number = number;
	for (const Row& r : start)
		if (r.n == number) {
			recipe = {number, r.width, r.rows, r.colors, r.holes, r.tunnels, r.tunnelLength, r.chained, r.secret,
				r.reserved, r.difficulty};
			return recipe;
		}
	if (number < CurveStart)
		return recipe;  // level 1, made by Tutorial()

	// From here a formula: boards grow to 11 wide and 11 rows, colours to all ten,
	// features come more often, and the difficulty rises with a hard level on every
	// tenth and relief right after it.
	Random rng(static_cast<std::uint64_t>(number) * 7919 + 17);
	const double t = static_cast<double>(number - CurveStart) / (TotalLevels - CurveStart);
	recipe.width = std::clamp(7 + static_cast<int>(std::lround(4 * std::pow(t, 0.8))) + Jitter(rng, -1, 0), 5, MaxBoardWidth);
	recipe.rows = std::clamp(5 + static_cast<int>(std::lround(6 * std::pow(t, 0.7))) + Jitter(rng, -1, 1), 4, 11);
	recipe.colors = std::clamp(5 + static_cast<int>(std::lround(5 * std::pow(t, 0.6))), 5, ColorCount);
	recipe.holes = Pick(rng, recipe.width * recipe.rows / 10 + 1);
	if (rng.Next01() < 0.45) {
		recipe.tunnels = 1 + (number > 120 ? Pick(rng, 3) : 0);
		recipe.tunnelLength = 2 + Pick(rng, 3 + number / 100);
	}
	if (rng.Next01() < 0.4)
		recipe.chained = 1 + Pick(rng, 2 + number / 120);
	if (rng.Next01() < 0.4)
		recipe.secret = 2 + Pick(rng, 5);
	if (rng.Next01() < 0.35)
		recipe.reservedBoats = 1 + Pick(rng, 1 + number / 150);
	double d = 0.35 + 0.4 * std::pow(t, 0.6);
	if (number % 10 == 0)
		d += 0.3;
	else if (number % 10 == 1)
		d -= 0.2;
	recipe.difficulty = std::clamp(d, 0.05, 0.98);

	// The board's outline: plain rectangles give way to walled stacks, necks, islands,
	// pinched and ringed boards as the game goes on.
	const double plainShare = std::max(0.15, 0.5 - t);
	if (rng.Next01() >= plainShare) {
		static constexpr BoardShape shaped[] = {BoardShape::Stacks, BoardShape::Stacks, BoardShape::Neck,
			BoardShape::Islands, BoardShape::Vase, BoardShape::Ring};
		recipe.shape = shaped[Pick(rng, static_cast<int>(std::size(shaped)))];
		if (recipe.rows < 5 && recipe.shape != BoardShape::Stacks)
			recipe.shape = BoardShape::Stacks;
		recipe.holes = 0;
	}
	recipe.fewestSlots = FewestSlotsFor(number);
	// From 201 on, a level that needs every usable slot opens with a lane into the
	// board: many tempting first taps, and the wrong ones lose (see SteerFirstTaps).
	// Half of the others are walled off at the front but for a narrow gate in the
	// middle: their first taps are few and all win, and the thinking starts behind
	// the gate. (On a level with a slot to spare every first tap wins.)
	if (number >= FirstTapTrapsFrom && recipe.fewestSlots == UsableSlots(number))
		recipe.lane = 2 + Pick(rng, 2);
	else if (number >= FirstTapTrapsFrom && rng.Next01() < GateShare)
		recipe.gate = recipe.width % 2 != 0 ? 1 + 2 * Pick(rng, 2) : 2;
	// How often a player who looks one tap ahead should win: most early levels, about
	// half of the last ones, less on every tenth.
	recipe.lookAheadWinRate = 0.9 - 0.5 * std::pow(t, 0.7) - (number % 10 == 0 ? 0.15 : 0);
	// A level that needs every slot is lost by almost any look-ahead player (its first
	// tap is nearly always wrong), so from 201 on the others are asked a little
	// easier, which keeps the curve's bands where they were.
	if (number >= FirstTapTrapsFrom && recipe.lane == 0)
		recipe.lookAheadWinRate += TrapCompensation;
	return recipe;
}

const char* ShapeName(const BoardShape shape) {
	switch (shape) {
	case BoardShape::Plain: return "plain";
	case BoardShape::Stacks: return "stacks";
	case BoardShape::Neck: return "neck";
	case BoardShape::Islands: return "islands";
	case BoardShape::Vase: return "vase";
	case BoardShape::Ring: return "ring";
	}
	return "plain";
}

GeneratedLevel Generator::Make(const int number, const std::uint64_t seed) {
	GeneratedLevel out;
	if (number == 1) {
		out.level = Tutorial();
		out.recipe = RecipeFor(1);
		return out;
	}
	const LevelRecipe recipe = RecipeFor(number);
	Random rng(seed * 1000003ULL + static_cast<std::uint64_t>(number));
	if (recipe.fewestSlots > 0) {
		int fewest = recipe.fewestSlots;
		// A late level asked for every usable slot is the one whose first taps can
		// lose: it gets more tries, and of those that prove it the one with the fewest
		// first taps that still win ships (the first with no more than a few at once).
		bool trap = number >= FirstTapTrapsFrom && fewest == UsableSlots(number);
		std::optional<GeneratedLevel> best;
		int bestOpen = 0;
		// The extra tries at the top count come on top of the usual ones, and the
		// bound is fixed before the first (the trap may be given up along the way).
		const int attempts = FewestAttempts + (trap ? TopSlotTries - TriesPerSlotCount : 0);
		int triesLeft = trap ? TopSlotTries : TriesPerSlotCount;
		LevelRecipe asked = recipe;
		for (int attempt = 1; attempt <= attempts; ++attempt) {
			std::optional<GeneratedLevel> made = Attempt(asked, rng, recipe.difficulty, fewest);
			if (made && Proven(made->level, number) && BothNeed(made->level, number, fewest)) {
				made->attempts = attempt;
				if (!trap)
					return *made;
				const int open = WinningFirstTapCount(made->level, number);
				if (!best || open < bestOpen) {
					best = std::move(made);
					bestOpen = open;
				}
				if (bestOpen <= FirstTapsLeftOpen)
					return *best;
			}
			if (--triesLeft == 0) {
				if (best)
					return *best;
				// One slot fewer: a lane then only offers first taps that all win.
				trap = false;
				asked.lane = 0;
				if (fewest > 1)
					--fewest;
				triesLeft = TriesPerSlotCount;
			}
		}
	}
	double difficulty = recipe.difficulty;
	for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
		std::optional<GeneratedLevel> made = Attempt(recipe, rng, difficulty);
		if (made && Proven(made->level, number)) {
			made->attempts = attempt;
			return *made;
		}
		// A level the solver cannot prove in time is asked to be a little gentler.
		if (attempt % 4 == 0)
			difficulty *= 0.8;
	}
	// Nothing proved: the plan with no swaps at all, which boards every passenger
	// straight from the board, always is.
	std::optional<GeneratedLevel> made;
	for (int attempt = 0; attempt < MaxAttempts && !(made && Proven(made->level, number)); ++attempt)
		made = Attempt(recipe, rng, 0);
	if (made) {
		made->attempts = MaxAttempts + 1;
		return *made;
	}
	out.level = Tutorial();
	out.recipe = recipe;
	return out;
}

}  // namespace quillrow::levels
