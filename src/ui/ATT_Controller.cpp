#include "ui/ATT_Controller.h"

#include "ui/GameManager.h"

namespace quillrow {

void ATT_Controller::Start() { RequestAuthorizationTracking(); }

void ATT_Controller::RequestAuthorizationTracking() {
	// No consent is asked on the desktop or on Android.
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Screen(GameManager::Screens::Launch);
}

}  // namespace quillrow
