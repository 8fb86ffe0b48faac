#include "ui/LaunchScreen.h"

#include "ads/AdsManager.h"
#include "engine/World.h"
#include "ui/GameManager.h"
#include "ui/Widgets.h"

namespace quillrow {

LaunchScreen& LaunchScreen::Build(Node& root) {
	root.layer = Layer;
	root.opacity = 1.0f;
	UiImage bg;
	bg.color = {0.13f, 0.30f, 0.55f, 1};
	root.image = bg;
	// The logo picture carries the game's name.
	MakePanel(root, "logo", {0, 120}, {760, 760}, palette::White, 0, "UI/Logo");
	MakeText(root, "tagline", "Every passenger finds a boat", {0, -360}, {1000, 100}, 56, {0.85f, 0.92f, 1, 1});
	LaunchScreen& launch = root.AddComponent<LaunchScreen>();
	launch.thisGrp = Ref<Node>(&root);
	return launch;
}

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
	if (!group || _fading)
		return;
	_fading = true;
	GetWorld().FadeTo(*group, 0.0f, FadeSeconds).OnComplete([] {
		if (AdsManager* ads = AdsManager::Inst())
			ads->RequestBannerAd();
		// The player may have left the launch screen already (the pause popup's home
		// button, then play): the hand-over then must not pull them off the board.
		GameManager* manager = GameManager::Inst();
		if (manager && GeneralDataManager::ActiveScreen() == GameManager::Screens::Launch)
			manager->Show_Screen(GameManager::Screens::Home);
	});
}

}  // namespace quillrow
