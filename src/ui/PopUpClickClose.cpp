#include "ui/PopUpClickClose.h"

#include "audio/SoundManager.h"
#include "engine/Node.h"
#include "ui/GameManager.h"

namespace quillrow {

void PopUpClickClose::OnPointerClick(const Node& hit) {
	// Objects are told apart by name, as the scene names them: a tap on the popup's
	// body, a text or a picture inside it has another name and passes through.
	if (hit.Name() != GetNode().Name())
		return;
	if (SoundManager* sound = SoundManager::Inst())
		sound->Play("Click", false, 0);
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

}  // namespace quillrow
