#include "ui/Widgets.h"

#include <utility>

#include "audio/SoundManager.h"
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
	Node& node = parent.GetWorld().CreateNode(std::move(name), &parent);
	node.rect = StretchedRect();
	return node;
}

Node& MakeRect(Node& parent, std::string name, glm::vec2 center, glm::vec2 size) {
	Node& node = parent.GetWorld().CreateNode(std::move(name), &parent);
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

Node& MakeButton(Node& parent, std::string name, std::string label, glm::vec2 center, glm::vec2 size,
	glm::vec4 color, std::function<void()> onPress) {
	Node& button = MakePanel(parent, std::move(name), center, size, color, size.y * 0.3f);
	button.button = UiButton{};
	AddButtonSound(button);
	button.button->onPress.push_back(std::move(onPress));
	// The label fills the button; it is drawn on it and leaves the taps to it.
	Node& text = MakeText(button, "label", std::move(label), {0, 0}, size, size.y * 0.42f, palette::White);
	text.rect = StretchedRect();
	return button;
}

}  // namespace quillrow
