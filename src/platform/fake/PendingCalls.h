#pragma once
// Completions held back until a test lets them through.
//
// The real asset loader and ad networks answer on a later frame; a fake in
// deferred mode keeps its answers here so that a test can look at the game in
// the moment between the request and the answer, then deliver them.

#include <functional>
#include <vector>

namespace quillrow {

class PendingCalls {
public:
	void Add(std::function<void()> call);
	// Runs the calls held at the moment of the call, oldest first. Calls added
	// while they run (a completion that asks for more) wait for the next delivery,
	// as they would wait for the next frame. Returns how many ran.
	int DeliverAll();
	int Count() const { return static_cast<int>(_calls.size()); }

private:
	std::vector<std::function<void()>> _calls;
};

}  // namespace quillrow
