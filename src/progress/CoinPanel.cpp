#include "progress/CoinPanel.h"

#include <string>

#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"

namespace quillrow {

void CoinPanel::SetText() {
	if (Node* label = coinTxt.Get(); label && label->text)
		label->text->text = std::to_string(GeneralDataManager::CoinCount());
}

void CoinPanel::Coin_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Popup(GameManager::Popup::FreeCoin, GeneralDataManager::CurrentOpenedPopupList().empty());
}

// Shown again after a while away (the board, a popup): the balance may have moved.
void CoinPanel::OnEnable() { SetText(); }

// Hidden, the panel goes back behind the popups, so that it does not come back in
// front of them; while the app quits nothing is rearranged.
void CoinPanel::OnDisable() {
	if (GameManager::IsQuittingGame())
		return;
	GetNode().layer = BehindPopupsLayer;
}

}  // namespace quillrow
