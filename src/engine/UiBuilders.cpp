/*
 * Each builder has the parent's World create and own the node, then sets its layout; panels and
 * texts start from MakeRect and add their look to the node it returns.
 */
#include "engine/UiBuilders.h"

#include <utility>

#include "engine/World.h"

namespace quillrow {

UiRect StretchedRect() {
	UiRect rect;
	rect.anchorMin = {0, 0};
	rect.anchorMax = {1, 1};
	rect.size = {0, 0};
	return rect;
}

Node& MakeFullRect(Node& parent, std::string name) {
	// If the parent is already destroyed, this node is gone too, yet its memory stays until the
	// frame ends, so the write below still lands on a real object.
	Node& node = parent.GetWorld().CreateNode(std::move(name), &parent);
	node.rect = StretchedRect();
	return node;
}

Node& MakeRect(Node& parent, std::string name, glm::vec2 center, glm::vec2 size) {
	Node& node = parent.GetWorld().CreateNode(std::move(name), &parent);
	// The anchors keep UiRect's defaults, and measuring `center` from the parent's centre depends
	// on them.
	UiRect rect;
	rect.position = center;
	rect.size = size;
	node.rect = rect;
	return node;
}

Node& MakePanel(Node& parent, std::string name, glm::vec2 center, glm::vec2 size, glm::vec4 color,
	float cornerRadius, std::string picture) {
	Node& node = MakeRect(parent, std::move(name), center, size);
	UiImage image;
	image.color = color;
	image.cornerRadius = cornerRadius;
	image.picture = std::move(picture);
	node.image = image;
	return node;
}

Node& MakeText(Node& parent, std::string name, std::string text, glm::vec2 center, glm::vec2 size,
	float fontSize, glm::vec4 color) {
	Node& node = MakeRect(parent, std::move(name), center, size);
	UiText label;
	label.text = std::move(text);
	label.fontSize = fontSize;
	label.color = color;
	node.text = label;
	return node;
}

}  // namespace quillrow
