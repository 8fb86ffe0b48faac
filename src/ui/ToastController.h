#pragma once
// ToastController: one short message over everything. It fades in over 0.3 s,
// stays, fades out over 0.3 s from 2.2 s on and is gone 2.5 s after it appeared.
// A newer toast replaces it (GameManager::Show_Toast destroys the old one).
// It sits low on the screen; over a popup whose text would lie under it there, it
// moves just below that popup's texts (or above them where there is no room), so
// a message never hides what the popup says.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class ToastController : public Component {
public:
	static constexpr double FadeSeconds = 0.3;
	static constexpr double ShownSeconds = 2.2;
	// Drawn above the popups (5) and the coin panel (4 or 6).
	static constexpr int ToastLayer = 20;

	Ref<Node> messageTxt;
	Ref<Node> toastCanvasGrp;  // the opacity group over the whole toast

	// The toast template: a rounded dark bar with its text, fully transparent.
	static void Build(Node& root);

	// Gap kept between the toast and a popup's text, and from the canvas edges.
	static constexpr float TextGap = 20;

protected:
	void Start() override;
	void Update() override;  // follows the popup on top, should it change

private:
	void Place();

	NodeId _placedOver;  // the popup on top when the toast was last placed
	bool _isPlaced = false;
};

}  // namespace quillrow
