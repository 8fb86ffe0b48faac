#pragma once
// LaunchScreen: the logo that covers the home screen when the game opens. It
// stays 7 s (less when the launch advertisement closes earlier and calls
// LoadNextScreen), fades out over 0.5 s, asks for the banner and hands over to
// the home screen. It is shown once per run and hands over once.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class LaunchScreen : public Component {
public:
	static constexpr double ShowSeconds = 7.0;
	static constexpr double FadeSeconds = 0.5;
	// Over the home screen, under the coin panel (4) and the popups (5).
	static constexpr int Layer = 3;

	Ref<Node> thisGrp;  // the opacity group over the whole launch screen

	// Builds the launch screen under `root` (a full-screen rect) and attaches it.
	static LaunchScreen& Build(Node& root);

	// Ends the launch screen: fades it, then requests the banner and switches to the
	// home screen. A call while the fade already runs changes nothing, so the timer
	// and the launch advertisement closing together hand over once.
	void LoadNextScreen();

protected:
	void OnEnable() override;

private:
	bool _activated = false;  // the launch screen is shown once per run
	bool _fading = false;
	CallHandle _scheduled = 0;
};

}  // namespace quillrow
