#pragma once
// Small builders for the interface pieces every screen and popup is made of:
// rounded panels, texts and buttons on the 1080 x 1920 canvas, in the game's
// colours. They only make nodes; behaviour comes from the components. The plain
// rectangles, panels and texts are the engine's (engine/UiBuilders.h).

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Node.h"
#include "engine/UiBuilders.h"

namespace quillrow {

namespace palette {
inline constexpr glm::vec4 Backdrop{0.02f, 0.05f, 0.12f, 0.62f};
inline constexpr glm::vec4 Panel{0.98f, 0.96f, 0.91f, 1};
inline constexpr glm::vec4 PanelEdge{0.18f, 0.36f, 0.62f, 1};
inline constexpr glm::vec4 Title{0.16f, 0.24f, 0.42f, 1};
inline constexpr glm::vec4 Body{0.25f, 0.28f, 0.34f, 1};
inline constexpr glm::vec4 Go{0.30f, 0.72f, 0.36f, 1};      // the button that moves play on
inline constexpr glm::vec4 Calm{0.26f, 0.55f, 0.88f, 1};    // going back, closing
inline constexpr glm::vec4 Warn{0.90f, 0.38f, 0.30f, 1};    // leaving, quitting
inline constexpr glm::vec4 White{1, 1, 1, 1};
inline constexpr glm::vec4 Sky{0.36f, 0.70f, 0.90f, 1};
inline constexpr glm::vec4 Bar{0.10f, 0.20f, 0.38f, 0.85f};
}  // namespace palette

// The picture of the waiting spinner; the renderer turns every image showing it.
inline constexpr const char* SpinnerPicture = "UI/Spinner";

// A rounded button with a label; pressing it plays the click and runs `onPress`.
Node& MakeButton(Node& parent, std::string name, std::string label, glm::vec2 center, glm::vec2 size,
	glm::vec4 color, std::function<void()> onPress);
// The counters' small green "+" button (more lives, more coins): its plus is drawn
// large, since a plus is only about half as tall as the font's size.
Node& MakePlusButton(Node& parent, std::string name, glm::vec2 size, std::function<void()> onPress);

// A button that shows a picture in place of a label (settings, close, home, a
// booster): the picture fills `iconShare` of the button and leaves the taps to it.
Node& MakeIconButton(Node& parent, std::string name, std::string picture, glm::vec2 center, glm::vec2 size,
	glm::vec4 color, std::function<void()> onPress, float iconShare = 0.7f);
// A small dark pill with a picture on its left and a text beside it: a price in
// coins ("UI/Coin", "900"), an ad badge ("UI/Ad", "Free"), a count of lives.
// The returned node is the pill; its child "text" holds the text to change later.
Node& MakePriceTag(Node& parent, std::string name, std::string picture, std::string text, glm::vec2 center,
	glm::vec2 size);
// The waiting spinner ("UI/Spinner"); the renderer turns it while it is shown.
Node& MakeSpinner(Node& parent, std::string name, glm::vec2 center, float size);

}  // namespace quillrow
