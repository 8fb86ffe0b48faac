/*
 * Moves the player from a level-end popup to a rebuilt board, and supplies the ad request and icon
 * button those popups use. Managers are looked up on each call, so a missing one skips only its
 * own step: the level still restarts without a GameManager.
 */
#include "ui/LevelEndCommon.h"

#include "ads/AdsManager.h"
#include "board/BoardApi.h"
#include "progress/CoinPanel.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow::level_end {

void SetCoinPanelOrder(int order) {
	if (GameManager* manager = GameManager::Inst())
		if (Node* panel = manager->coinPanel.Get())
			panel->layer = order;
}

void RequestInterstitialForLevel(int currentLevel) {
	// Levels 2, 4 and 6 ask for nothing; 5, 7 and 8 all pass.
	if (currentLevel > 6 || currentLevel % 2 != 0)
		if (AdsManager* ads = AdsManager::Inst())
			ads->RequestAndLoadInterstitialAd(false);
}

void BuildBoardAndClose() {
	SetCoinPanelOrder(CoinPanel::BehindPopupsLayer);
	RestartLevel();
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

Node& MakeIconButton(Node& parent, std::string name, std::string label, std::string icon, glm::vec2 center,
	glm::vec2 size, glm::vec4 color, std::function<void()> onPress) {
	Node& button = MakeButton(parent, std::move(name), std::move(label), center, size, color, std::move(onPress));
	const float side = size.y * 0.62f;
	// The icon's left edge lands 28 units inside the button's.
	MakeIcon(button, "icon", std::move(icon), {-size.x / 2 + side * 0.5f + 28, 0}, {side, side});
	return button;
}

}  // namespace quillrow::level_end
