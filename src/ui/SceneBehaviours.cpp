#include "ui/SceneBehaviours.h"

#include <utility>

#include "ui/DoNotDestroyThis.h"
#include "ui/GameManager.h"
#include "ui/PopUpClickClose.h"
#include "ui/RotateZ.h"
#include "ui/SafeAreaRectTransform.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {


constexpr glm::vec2 AdLoaderSpinnerCenter{0, -180};
constexpr glm::vec2 AdLoaderSpinnerSize{140, 140};

}  // namespace

bool ClosesOnBackdropTap(const Popup kind) {
	switch (kind) {
		case Popup::Setting:
		case Popup::Quit:
		case Popup::Pause:
		case Popup::FreeCoin:
		case Popup::AddLife:
		case Popup::Theme: return true;
		case Popup::RateUs:
		case Popup::LevelComplete:
		case Popup::GameOver:
		case Popup::DailyReward: return false;
	}
	return false;
}

Template WithBackdropClose(const Popup kind, Template popup) {
	if (!ClosesOnBackdropTap(kind))
		return popup;
	return [popup = std::move(popup)](Node& root) {
		popup(root);
		root.AddComponent<PopUpClickClose>();
	};
}

void AttachSceneBehaviours(GameManager& manager, Node& managers) {
	// The screens' own controls stay clear of notches; backgrounds and backdrops
	// still cover the whole screen.
	for (const Ref<Node>& panel : {manager.homeScreen, manager.gamePlayUI})
		if (Node* node = panel.Get())
			node->AddComponent<SafeAreaRectTransform>();
	// The coin counter sits in a corner, where notches are: it moves into a safe
	// panel of its own, keeping its drawing order (its own layer) and its place.
	Node* coins = manager.coinPanel.Get();
	if (Node* canvas = manager.canvasRt.Get(); coins && canvas && coins->Parent() == canvas) {
		Node& safe = MakeFullRect(*canvas, "coinPanelSafeArea");
		safe.AddComponent<SafeAreaRectTransform>();
		coins->SetParent(&safe, false);
	}
	if (Node* loader = manager.adLoaderPanel.Get())
		MakeSpinner(*loader, "spinner", AdLoaderSpinnerCenter, AdLoaderSpinnerSize);
	managers.AddComponent<DoNotDestroyThis>();
}

}  // namespace quillrow
