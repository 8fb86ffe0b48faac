#pragma once
// LaunchScreen: the logo that covers the home screen when the game opens. It
// stays 7 s (less when the launch advertisement closes earlier and calls
// LoadNextScreen), fades out over 0.5 s and hands over to the home screen.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class LaunchScreen : public Component {
public:
	static constexpr double ShowSeconds = 7.0;
	static constexpr double FadeSeconds = 0.5;

	Ref<Node> thisGrp;  // the opacity group over the whole launch screen

	// Ends the launch screen: fades it and switches to the home screen.
	void LoadNextScreen();

protected:
	void OnEnable() override;

private:
	bool _activated = false;  // the launch screen is shown once per run
	CallHandle _scheduled = 0;
};

}  // namespace quillrow
