#pragma once
// Turns a click on the game's picture into a tap, the way a phone turns a touch
// into one: the topmost interface object under the point takes it when it catches
// taps (a button is pressed; a panel that catches taps keeps it from the board and
// tells whatever listens for taps on it, such as a popup's backdrop); when
// nothing of the interface is there, a ray from the camera through the point
// hits the nearest tappable 3-D figure.

#include <glm/glm.hpp>

namespace quillrow {

class Node;
class World;

class DesktopInput {
public:
	// Queues the tap for the next frame and returns the node it went to, or null
	// when nothing took it. `canvasPoint` is in canvas
	// units (origin bottom-left).
	static const Node* Click(World& world, glm::vec2 canvasPoint);
};

}  // namespace quillrow
