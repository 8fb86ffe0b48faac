#pragma once
// PopUpClickClose: closes the top popup when the player taps the object it sits
// on (a popup's backdrop, around the popup's body) — but not when the tap lands on
// anything inside that object, so the popup's own contents work as usual. The
// close plays the click and goes through GameManager::HidePopUp, the same close
// the back key makes.

#include "engine/PointerClick.h"

namespace quillrow {

class PopUpClickClose : public PointerClickHandler {
public:
	void OnPointerClick(const Node& hit) override;
};

}  // namespace quillrow
