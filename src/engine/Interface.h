#pragma once
// Laying out and ordering the interface: where every rectangle lands on the
// canvas, in which order the layers draw, and which object a tap lands on.
// The front end draws from this list and the tap picking reads it backwards,
// so what is on top is what gets the tap.
//
// Canvas units: origin bottom-left, y up, the canvas 1080 wide in portrait.

#include <vector>

#include <glm/glm.hpp>

namespace quillrow {

class Node;
class World;

struct CanvasRect {
	glm::vec2 min{0, 0};   // bottom-left corner
	glm::vec2 size{0, 0};
	glm::vec2 scale{1, 1};  // combined scale of the node and its ancestors
	float rotation = 0;     // combined rotation about z, degrees

	bool Contains(glm::vec2 p) const {
		return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
	}
	glm::vec2 Center() const { return min + size * 0.5f; }
};

struct InterfaceItem {
	const Node* node = nullptr;
	CanvasRect rect;
	float opacity = 1;  // product of the opacity groups above it
	int layer = 0;
};

// The rectangle of a node with a UiRect; a node whose parent has none is laid out
// in the whole canvas.
CanvasRect LayoutRect(const World& world, const Node& node);

// Every shown interface node in drawing order (lowest layer first, tree order within a layer).
std::vector<InterfaceItem> InterfaceDrawList(const World& world);

// The topmost node under the point that catches taps (an image that catches taps,
// or a button), or null. Nodes faded out entirely catch nothing.
const Node* PickInterface(const World& world, glm::vec2 canvasPoint);

}  // namespace quillrow
