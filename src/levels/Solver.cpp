#include "Solver.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_set>

#include "facts/GameFacts.h"

namespace quillrow::levels {
namespace {

constexpr int StepX[4] = {-1, 1, 0, 0};
constexpr int StepY[4] = {0, 0, -1, 1};
constexpr int Unreachable = std::numeric_limits<int>::max() / 2;
constexpr int MostSlots = 7;

bool QueueUsedUp(const LevelModel& model, const Play& play, int q) {
	return play.QueuePos(q) >= static_cast<int>(model.Queues()[static_cast<size_t>(q)].passengers.size());
}

// Whether a cell is free now (no passenger will stand on it again) or never walkable.
bool FreeCell(const LevelModel& model, const Play& play, int cell) {
	if (model.Blocked(cell))
		return false;
	const int q = model.QueueAt(cell);
	return q < 0 || QueueUsedUp(model, play, q);
}

// A passenger whose leaving opens nothing: nobody comes after it on its cell, no
// chained passenger still counts on it, and every neighbour of its cell is a wall,
// the exit row, already joined to the exit, or a passenger that can leave anyway.
// Such a passenger can leave at any later time just as well.
bool IsInert(const LevelModel& model, const Play& play, const std::vector<std::uint8_t>& region, const Move& m) {
	const LevelModel::Queue& queue = model.Queues()[static_cast<size_t>(m.queue)];
	if (play.QueuePos(m.queue) + 1 < static_cast<int>(queue.passengers.size()))
		return false;
	for (const int chained : model.Passengers()[static_cast<size_t>(m.passenger)].chainedBy)
		if (!play.IsTapped(chained) && play.IsChained(chained))
			return false;
	const int w = model.Width();
	const int h = model.Height();
	const int x = queue.cell % w;
	const int y = queue.cell / w;
	for (int d = 0; d < 4; ++d) {
		const int nx = x + StepX[d];
		const int ny = y + StepY[d];
		if (nx < 0 || nx >= w || ny <= ExitRow || ny >= h)
			continue;
		const int n = ny * w + nx;
		if (model.Blocked(n) || region[static_cast<size_t>(n)])
			continue;
		if (FreeCell(model, play, n))
			return false;  // a closed pocket this cell would open
		bool touches = false;
		for (int e = 0; e < 4 && !touches; ++e) {
			const int mx = nx + StepX[e];
			const int my = ny + StepY[e];
			if (mx < 0 || mx >= w || my < ExitRow || my >= h || my * w + mx == queue.cell)
				continue;
			touches = region[static_cast<size_t>(my * w + mx)] != 0;
		}
		if (!touches)
			return false;
	}
	return true;
}

// The fewest passengers that must go to the waiting area before any passenger can
// board the docked boat: over every passenger the boat would take, the passengers
// the boat would not take that stand between it and the exit row. Chains and the
// order passengers must leave in are ignored, so it never says more than is needed.
int WaitsBeforeNextBoarding(const LevelModel& model, const Play& play, const std::vector<std::uint8_t>& region) {
	const int w = model.Width();
	const int h = model.Height();
	const auto& queues = model.Queues();
	// What it costs to clear a cell completely (every passenger still to stand on it).
	const auto clearCost = [&](int q) {
		int cost = 0;
		const auto& ps = queues[static_cast<size_t>(q)].passengers;
		for (size_t i = static_cast<size_t>(play.QueuePos(q)); i < ps.size(); ++i)
			cost += play.CanBoard(ps[i]) ? 0 : 1;
		return cost;
	};
	// What it costs to bring a boardable passenger to the front of a cell.
	const auto reachCost = [&](int q) {
		int cost = 0;
		const auto& ps = queues[static_cast<size_t>(q)].passengers;
		for (size_t i = static_cast<size_t>(play.QueuePos(q)); i < ps.size(); ++i) {
			if (play.CanBoard(ps[i]))
				return cost;
			++cost;
		}
		return Unreachable;
	};
	std::vector<int> dist(static_cast<size_t>(w * h), Unreachable);
	std::deque<int> open;
	for (int c = 0; c < w * h; ++c)
		if (region[static_cast<size_t>(c)]) {
			dist[static_cast<size_t>(c)] = 0;
			open.push_back(c);
		}
	int best = Unreachable;
	const auto consider = [&](int q, int before) {
		const int r = reachCost(q);
		if (r < Unreachable)
			best = std::min(best, before + r);
	};
	for (int q = 0; q < static_cast<int>(queues.size()); ++q)
		if (!QueueUsedUp(model, play, q) && queues[static_cast<size_t>(q)].cell / w == ExitRow)
			consider(q, 0);
	while (!open.empty()) {
		const int c = open.front();
		open.pop_front();
		const int x = c % w;
		const int y = c / w;
		for (int d = 0; d < 4; ++d) {
			const int nx = x + StepX[d];
			const int ny = y + StepY[d];
			if (nx < 0 || nx >= w || ny <= ExitRow || ny >= h)
				continue;
			const int n = ny * w + nx;
			if (model.Blocked(n))
				continue;
			const int q = model.QueueAt(n);
			int step = 0;
			if (q >= 0 && !QueueUsedUp(model, play, q)) {
				consider(q, dist[static_cast<size_t>(c)]);
				step = clearCost(q);
			}
			if (dist[static_cast<size_t>(c)] + step < dist[static_cast<size_t>(n)]) {
				dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(c)] + step;
				if (step == 0)
					open.push_front(n);
				else
					open.push_back(n);
			}
		}
	}
	return best;
}

class Search {
public:
	Search(const LevelModel& model, std::int64_t limit) : _model(model), _limit(limit) {}

	Solution Run(const Play& play) {
		Solution solution;
		const bool won = Visit(play);
		solution.plays = _plays;
		if (won) {
			solution.verdict = Verdict::Winnable;
			solution.taps = std::move(_taps);
		} else {
			solution.verdict = _cut ? Verdict::Undecided : Verdict::Lost;
		}
		return solution;
	}

private:
	bool Visit(const Play& play) {
		if (play.Won())
			return true;
		if (++_plays > _limit) {
			_cut = true;
			return false;
		}
		if (_failed.contains(play.Key()))
			return false;
		const std::vector<std::uint8_t> region = play.Region();
		if (play.Waiting() + WaitsBeforeNextBoarding(_model, play, region) >= _model.Slots()) {
			_failed.insert(play.Key());
			return false;
		}
		for (const Move& m : Solver::OrderedMoves(_model, play)) {
			Play next = play;
			next.Apply(m);
			_taps.push_back(_model.CellOf(m.queue));
			if (Visit(next))
				return true;
			_taps.pop_back();
			if (_cut)
				return false;
		}
		_failed.insert(play.Key());
		return false;
	}

	const LevelModel& _model;
	const std::int64_t _limit;
	std::int64_t _plays = 0;
	bool _cut = false;
	std::unordered_set<std::uint64_t> _failed;
	std::vector<Cell> _taps;
};

}  // namespace

const char* VerdictName(const Verdict verdict) {
	switch (verdict) {
	case Verdict::Winnable: return "winnable";
	case Verdict::Lost: return "lost";
	case Verdict::Undecided: return "undecided";
	}
	return "undecided";
}

std::vector<Move> Solver::OrderedMoves(const LevelModel& model, const Play& play) {
	std::vector<Move> moves = play.Moves();
	const std::vector<std::uint8_t> region = play.Region();
	struct Ranked {
		Move move;
		bool inert = false;
		int rank = 0;
	};
	std::vector<Ranked> ranked;
	std::vector<std::pair<int, int>> inertKinds;  // (colour, reserved) already offered
	for (const Move& m : moves) {
		const LevelModel::Passenger& p = model.Passengers()[static_cast<size_t>(m.passenger)];
		const bool inert = IsInert(model, play, region, m);
		if (inert) {
			const std::pair<int, int> kind{p.color, p.reserved ? 1 : 0};
			if (std::find(inertKinds.begin(), inertKinds.end(), kind) != inertKinds.end())
				continue;
			inertKinds.push_back(kind);
		}
		// Into the boat first; then waiting passengers whose boat comes soonest, the
		// ones that open something before those that do not.
		const int rank = m.kind == TapKind::Board ? 0 : 1 + 2 * play.BoatsUntil(p.color) + (inert ? 1 : 0);
		ranked.push_back({m, inert, rank});
	}
	std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
	std::vector<Move> out;
	out.reserve(ranked.size());
	for (const Ranked& r : ranked)
		out.push_back(r.move);
	return out;
}

int Solver::WaitsBeforeBoarding(const LevelModel& model, const Play& play) {
	return play.Won() ? 0 : WaitsBeforeNextBoarding(model, play, play.Region());
}

Solution Solver::Solve(const LevelModel& model, const std::int64_t playLimit) {
	return Search(model, playLimit).Run(Play(model));
}

Solution Solver::SolveFrom(const LevelModel& model, const Play& play, const std::int64_t playLimit) {
	return Search(model, playLimit).Run(play);
}

FewestSlots Solver::MinimumSlots(const LevelModel& model, const std::int64_t playLimit) {
	LevelModel copy = model;
	FewestSlots fewest;
	for (int slots = 1; slots <= MostSlots; ++slots) {
		copy.SetSlots(slots);
		const Verdict verdict = Solve(copy, playLimit).verdict;
		if (verdict == Verdict::Winnable) {
			fewest.atMost = slots;
			return fewest;
		}
		// Fewer slots never win where more lose, so a count proved lost settles every
		// count below it too, unknown ones included.
		if (verdict == Verdict::Lost)
			fewest.atLeast = slots + 1;
	}
	return fewest;
}

}  // namespace quillrow::levels
