#include "board/PathBroadcast.h"

#include <algorithm>
#include <iterator>

#include "engine/World.h"

namespace quillrow {

PathBroadcast& PathBroadcast::Of(World& world) { return world.Storage<PathBroadcast>(); }

PathBroadcast::Token PathBroadcast::Subscribe(PathChecker checker) {
	const Token token = _nextToken++;
	// During a run the list must not move: the checker being called lives in it.
	(_running > 0 ? _joining : _subscribers).push_back({token, std::move(checker)});
	++_live;
	return token;
}

void PathBroadcast::Unsubscribe(const Token token) {
	const auto matches = [token](const Subscriber& s) { return s.token == token; };
	if (std::erase_if(_joining, matches) > 0) {
		--_live;
		return;
	}
	const auto it = std::find_if(_subscribers.begin(), _subscribers.end(), matches);
	if (it == _subscribers.end())
		return;
	--_live;
	if (_running > 0) {
		// The checker may be the one running now; it is dropped when the run ends.
		it->token = 0;
		_hasGaps = true;
	} else {
		_subscribers.erase(it);
	}
}

void PathBroadcast::Invoke() {
	++_running;
	const std::size_t count = _subscribers.size();
	for (std::size_t i = 0; i < count; ++i)
		if (_subscribers[i].token != 0)
			_subscribers[i].checker();
	if (--_running == 0)
		Settle();
}

void PathBroadcast::Settle() {
	if (_hasGaps) {
		std::erase_if(_subscribers, [](const Subscriber& s) { return s.token == 0; });
		_hasGaps = false;
	}
	if (!_joining.empty()) {
		std::move(_joining.begin(), _joining.end(), std::back_inserter(_subscribers));
		_joining.clear();
	}
}

}  // namespace quillrow
