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
	// The banner request joins here once the advertising is in.
	GetWorld().FadeTo(*group, 0.0f, FadeSeconds).OnComplete([] {
		if (GameManager* manager = GameManager::Inst())
			manager->Show_Screen(GameManager::Screens::Home);
	});
}

}  // namespace quillrow
