/*
 * Lays out the rating offer and passes its two answers to GameManager. The stars are only
 * pictures, so the choice is made with the buttons alone.
 */
#include "ui/RateUsPopUp.h"

#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {

void RateUsPopUp::Build(Node& root) {
	Node& panel = MakePopupFrame(root, "Rate Us", {880, 900});
	RateUsPopUp& popup = root.AddComponent<RateUsPopUp>();
	// Centres run from -280 to 280 in steps of 140; at 120 wide, neighbours stand 20 apart.
	for (int i = 0; i < 5; ++i)
		MakeIcon(panel, "star" + std::to_string(i), "Star", {-280.0f + 140.0f * static_cast<float>(i), 170}, {120, 120});
	MakeText(panel, "line", "Enjoying the game? Tell us!", {0, 20}, {820, 110}, 56, palette::Body);
	MakeButton(panel, "RateUsPopUp.Rate_Btn_Click", "Rate", {0, -170}, {560, 150}, palette::Go,
		BindHandler(popup, &RateUsPopUp::Rate_Btn_Click));
	MakeButton(panel, "RateUsPopUp.No_Btn_Click", "Later", {0, -340}, {400, 120}, palette::Calm,
		BindHandler(popup, &RateUsPopUp::No_Btn_Click));
}

void RateUsPopUp::Rate_Btn_Click() {
	// The store page; with a network present the offer ends for good. The popup stays.
	GameManager::Rate_Link_Open();
}

// Stores no answer here, only closes the popup; without a manager the tap does nothing.
void RateUsPopUp::No_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

}  // namespace quillrow
