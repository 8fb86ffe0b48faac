#include "board/PathBroadcast.h"

#include <algorithm>

#include "engine/World.h"

namespace quillrow {

PathBroadcast& PathBroadcast::Of(World& world) { return world.Storage<PathBroadcast>(); }

PathBroadcast::Token PathBroadcast::Subscribe(PathChecker checker) {
	const Token token = _nextToken++;
	_subscribers.emplace_back(token, std::move(checker));
	return token;
}

void PathBroadcast::Unsubscribe(const Token token) {
	std::erase_if(_subscribers, [token](const auto& entry) { return entry.first == token; });
}

void PathBroadcast::Invoke() {
	std::vector<Token> order;
	order.reserve(_subscribers.size());
	for (const auto& entry : _subscribers)
		order.push_back(entry.first);
	for (const Token token : order) {
		const auto it = std::find_if(_subscribers.begin(), _subscribers.end(),
			[token](const auto& entry) { return entry.first == token; });
		if (it == _subscribers.end())
			continue;
		const PathChecker checker = it->second;  // the call may change the list
		checker();
	}
}

}  // namespace quillrow
