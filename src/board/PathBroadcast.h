#pragma once
// PathBroadcast: the path re-check every live passenger listens to. After a move
// changes which cells are free, the board calls it and every passenger, in the
// order it subscribed (which is the order passengers were made), refreshes its
// outline, its chains and its hidden colour.
//
// One list per World (World::Storage), so a test's passengers never hear another
// test's board.

#include <cstdint>
#include <functional>
#include <utility>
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
	bool HasSubscribers() const { return !_subscribers.empty(); }
	// Runs every subscriber in subscription order. One that unsubscribes during the
	// run is not called afterwards; one that subscribes during it waits for the next.
	void Invoke();

private:
	std::vector<std::pair<Token, PathChecker>> _subscribers;
	Token _nextToken = 1;
};

}  // namespace quillrow
