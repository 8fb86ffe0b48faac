#pragma once
// Builders of the plain interface nodes every picture on the canvas is made of:
// a rectangle placed on its parent, a rounded panel, a text. They only make nodes
// with the engine's interface looks and know nothing of the game; the game's own
// widgets (buttons with their click, price tags, its colours) are built on them
// in ui/Widgets.h, and a front end that draws a card of its own (a simulated ad)
// builds it with the same pieces.

#include <string>

#include <glm/glm.hpp>

#include "engine/Node.h"

namespace quillrow {

// The layout of a rectangle stretched over the whole parent.
UiRect StretchedRect();
// A rectangle stretched over the whole parent.
Node& MakeFullRect(Node& parent, std::string name);
// A rectangle of `size` whose centre sits at `center` from the parent's centre.
Node& MakeRect(Node& parent, std::string name, glm::vec2 center, glm::vec2 size);
// A plain rounded rectangle (or a picture when `picture` is given).
Node& MakePanel(Node& parent, std::string name, glm::vec2 center, glm::vec2 size, glm::vec4 color,
	float cornerRadius, std::string picture = {});
// A text that catches no taps.
Node& MakeText(Node& parent, std::string name, std::string text, glm::vec2 center, glm::vec2 size,
	float fontSize, glm::vec4 color);

}  // namespace quillrow
