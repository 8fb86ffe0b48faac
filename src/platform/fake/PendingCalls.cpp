/*
 * Holds callbacks in a vector that is swapped out before they run, so an Add from one cannot
 * disturb the loop.
 */
#include "platform/fake/PendingCalls.h"

#include <utility>

namespace quillrow {

void PendingCalls::Add(std::function<void()> call) {
	_calls.push_back(std::move(call));
}

int PendingCalls::DeliverAll() {
	std::vector<std::function<void()>> due = std::exchange(_calls, {});
	for (const std::function<void()>& call : due)
		call();
	return static_cast<int>(due.size());
}

}  // namespace quillrow
