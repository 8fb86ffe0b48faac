/*
 * Assembles buttons, icons, price tags and spinner pictures from panels and texts, and returns the
 * outer node for the caller to adjust. The plus and icon buttons are built on MakeButton, so they
 * share its sound and press handling. Inner sizes are mostly fractions of the given size, so a
 * widget keeps its proportions at any scale.
 */
#include "ui/Widgets.h"

#include <algorithm>
#include <utility>

#include "audio/SoundManager.h"
#include "engine/World.h"

namespace quillrow {

Node& MakeButton(Node& parent, std::string name, std::string label, glm::vec2 center, glm::vec2 size,
	glm::vec4 color, std::function<void()> onPress) {
	Node& button = MakePanel(parent, std::move(name), center, size, color, size.y * 0.3f);
	// The UiButton has to be in place before its onPress list is reached below.
	button.button = UiButton{};
	AddButtonSound(button);
	button.button->onPress.push_back(std::move(onPress));
	// The label fills the button; it is drawn on it and leaves the taps to it.
	Node& text = MakeText(button, "label", std::move(label), {0, 0}, size, size.y * 0.42f, palette::White);
	text.rect = StretchedRect();
	return button;
}

Node& MakePlusButton(Node& parent, std::string name, const glm::vec2 size, std::function<void()> onPress) {
	Node& button = MakeButton(parent, std::move(name), "+", {0, 0}, size, palette::Go, std::move(onPress));
	// MakeButton sized the label at 0.42 of the height; a lone plus is enlarged to 0.9, so 42
	// becomes 90 on a button 100 high.
	if (Node* label = button.Find("label"); label && label->text)
		label->text->fontSize = size.y * 0.9f;
	return button;
}

Node& MakeIconButton(Node& parent, std::string name, std::string picture, glm::vec2 center, glm::vec2 size,
	glm::vec4 color, std::function<void()> onPress, float iconShare) {
	Node& button = MakeButton(parent, std::move(name), "", center, size, color, std::move(onPress));
	// The shorter side sets the icon's size, so it stays square on a wide button.
	const float side = std::min(size.x, size.y) * iconShare;
	MakePanel(button, "icon", {0, 0}, {side, side}, palette::White, 0, std::move(picture)).image->catchesTaps = false;
	return button;
}

Node& MakePriceTag(Node& parent, std::string name, std::string picture, std::string text, glm::vec2 center,
	glm::vec2 size) {
	Node& pill = MakePanel(parent, std::move(name), center, size, palette::Bar, size.y * 0.5f);
	pill.image->catchesTaps = false;
	const float icon = size.y * 0.86f;
	MakePanel(pill, "icon", {-size.x * 0.5f + size.y * 0.55f, 0}, {icon, icon}, palette::White, 0, std::move(picture))
		.image->catchesTaps = false;
	// For a 300 by 100 tag the icon spans -138 to -52 and the text -35 to 140, inside edges at
	// -150 and 150. The width must exceed 1.25 times the height, or no room is left for the text.
	const float textLeft = size.y * 1.05f;
	MakeText(pill, "text", std::move(text), {textLeft * 0.5f, 0}, {size.x - textLeft - size.y * 0.2f, size.y},
		size.y * 0.56f, palette::White);
	return pill;
}

// Adds no rotating component, unlike the overload that takes a glm::vec2 size.
Node& MakeSpinner(Node& parent, std::string name, glm::vec2 center, float size) {
	Node& spinner = MakePanel(parent, std::move(name), center, {size, size}, palette::White, 0, SpinnerPicture);
	spinner.image->catchesTaps = false;
	return spinner;
}

}  // namespace quillrow
