/*
 * Assembles popup parts from the generic widget builders. The frame turns the given root into the
 * backdrop and hangs the panel on it, and callers then add their content to the returned panel;
 * icon buttons are a plain button with an icon child.
 */
#include "ui/PopupFrame.h"

#include <utility>

#include "ui/Widgets.h"

namespace quillrow {

Node& MakePopupFrame(Node& root, std::string title, glm::vec2 panelSize) {
	// The backdrop dims the game and keeps taps from reaching it.
	root.rect = StretchedRect();
	UiImage backdrop;
	backdrop.color = palette::Backdrop;
	root.image = backdrop;

	Node& panel = MakePanel(root, "panel", {0, 0}, panelSize, palette::Panel, 60);
	// Positions count from the panel's centre: at height 800 the band is centred at 400 - 90 =
	// 310, so its top edge meets the panel's at 400.
	const float bandY = panelSize.y / 2 - PopupBandHeight / 2;
	MakePanel(panel, "band", {0, bandY}, {panelSize.x, PopupBandHeight}, palette::PanelEdge, 60);
	MakeText(panel, "title", std::move(title), {0, bandY}, {panelSize.x - 60, 150}, 80, palette::White);
	return panel;
}

Node& MakeIconButton(Node& parent, std::string name, std::string icon, glm::vec2 center, float side,
	glm::vec4 color, std::function<void()> onPress) {
	Node& button = MakeButton(parent, std::move(name), "", center, {side, side}, color, std::move(onPress));
	// The picture takes 66% of the side, so a 100-unit button holds a 66-unit icon.
	MakeIcon(button, "icon", std::move(icon), {0, 0}, {side * 0.66f, side * 0.66f});
	return button;
}

Node& MakeIcon(Node& parent, std::string name, std::string icon, glm::vec2 center, glm::vec2 size) {
	Node& node = MakePanel(parent, std::move(name), center, size, palette::White, 0, "UI/" + std::move(icon));
	node.image->catchesTaps = false;
	return node;
}

}  // namespace quillrow
