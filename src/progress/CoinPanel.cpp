#include "progress/CoinPanel.h"

#include <string>

#include "progress/GeneralDataManager.h"

namespace quillrow {

void CoinPanel::SetText() {
	if (Node* label = coinTxt.Get(); label && label->text)
		label->text->text = std::to_string(GeneralDataManager::CoinCount());
}

// Shown again after a while away (the board, a popup): the balance may have moved.
void CoinPanel::OnEnable() { SetText(); }

}  // namespace quillrow
