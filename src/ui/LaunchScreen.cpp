#include "ui/LaunchScreen.h"

#include "engine/World.h"
#include "ui/GameManager.h"

namespace quillrow {

void LaunchScreen::OnEnable() {
	if (_activated)
		return;
	_activated = true;
	if (Node* group = thisGrp.Get())
		group->opacity = 1.0f;
	_scheduled = Invoke(ShowSeconds, [this] { LoadNextScreen(); });
}

void LaunchScreen::LoadNextScreen() {
	if (_scheduled) {
		CancelCall(_scheduled);
		_scheduled = 0;
	}
	Node* group = thisGrp.Get();
	if (!group)
		return;
	// The banner request joins here once the advertising is in. The player may have
	// left the launch screen already (the pause popup's home button, then play): the
	// fade then must not pull them off the board.
	GetWorld().FadeTo(*group, 0.0f, FadeSeconds).OnComplete([] {
		GameManager* manager = GameManager::Inst();
		if (manager && GeneralDataManager::ActiveScreen() == GameManager::Screens::Launch)
			manager->Show_Screen(GameManager::Screens::Home);
	});
}

}  // namespace quillrow
