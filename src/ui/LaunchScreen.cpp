#include "ui/LaunchScreen.h"

#include "ads/AdsManager.h"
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
	// The player may have left the launch screen already (the pause popup's home
	// button, then play): the fade then must not pull them off the board.
	GetWorld().FadeTo(*group, 0.0f, FadeSeconds).OnComplete([] {
		if (AdsManager* ads = AdsManager::Inst())
			ads->RequestBannerAd();
		GameManager* manager = GameManager::Inst();
		if (manager && GeneralDataManager::ActiveScreen() == GameManager::Screens::Launch)
			manager->Show_Screen(GameManager::Screens::Home);
	});
}

}  // namespace quillrow
