#pragma once
// What the two level-end popups share: the coin counter's drawing order, the way
// on to a fresh board, and the labelled buttons of their look.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Node.h"

namespace quillrow::level_end {

// The coin counter in front of (6) or behind (4) the popups.
void SetCoinPanelOrder(int order);
// Asks the ad layer for an interstitial to show on the way out, on odd levels and
// from level 7 on.
void RequestInterstitialForLevel(int currentLevel);
// The way on to a board built afresh (the next level after a win, the same one
// after a retry): the coin counter goes behind the popups, the board builds the
// level "LoadingLevel" names, and the popup closes.
void BuildBoardAndClose();

// A button with a picture on it beside its label (the picture, a path under "UI/",
// catches no taps).
Node& MakeIconButton(Node& parent, std::string name, std::string label, std::string icon, glm::vec2 center,
	glm::vec2 size, glm::vec4 color, std::function<void()> onPress);

}  // namespace quillrow::level_end
