#pragma once
// How deep a preference store is inside the game's steps. A game step (BeginStep
// to EndStep, which may nest) writes several values that belong together, and
// every store keeps them back until the outermost step ends, then saves them as
// one. Header-only, so the browser's store shares it too.

namespace quillrow {

class StepDepth {
public:
	// Enters a step; true when it is the outermost one.
	bool Begin() { return _depth++ == 0; }
	// Leaves a step; true when the outermost one ends. An end without a begin is
	// passed over.
	bool End() { return _depth > 0 && --_depth == 0; }
	// Whether a step is open, so writes wait for its end.
	bool Inside() const { return _depth > 0; }
	// Forgets every open step (a store closing mid-step saves what it holds).
	void Reset() { _depth = 0; }

private:
	int _depth = 0;
};

}  // namespace quillrow
