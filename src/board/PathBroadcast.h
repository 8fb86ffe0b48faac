#pragma once
// PathBroadcast: the path re-check every live passenger listens to. After a move
// changes which cells are free, the board calls it and every passenger, in the
// order it subscribed (which is the order passengers were made), refreshes its
// outline, its chains and its hidden colour.
//
// One list per World (World::Storage), so a test's passengers never hear another
// test's board.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quillrow {

class World;

class PathBroadcast {
public:
	using PathChecker = std::function<void()>;
	using Token = std::uint64_t;

	static PathBroadcast& Of(World& world);

	Token Subscribe(PathChecker checker);
	void Unsubscribe(Token token);
	bool HasSubscribers() const { return _live > 0; }
	// Runs every subscriber in subscription order. One that unsubscribes during the
	// run is not called afterwards; one that subscribes during it waits for the next
	// run that starts after this one (and any run started inside it) has ended.
	// A run copies nothing and allocates nothing: it calls the stored checkers where
	// they stand, and changes made meanwhile are put in place when it ends.
	void Invoke();

private:
	struct Subscriber {
		Token token = 0;  // 0 once unsubscribed during a run, until the run ends
		PathChecker checker;
	};

	void Settle();

	std::vector<Subscriber> _subscribers;
	std::vector<Subscriber> _joining;  // subscribed during a run
	Token _nextToken = 1;
	int _running = 0;                  // runs in progress (a checker may start another)
	bool _hasGaps = false;             // some subscriber left during a run
	std::size_t _live = 0;
};

}  // namespace quillrow
