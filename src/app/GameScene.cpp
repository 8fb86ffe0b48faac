/*
 * Builds the node tree the game starts with, in three branches: the 3-D scene with its camera and
 * board, the interface canvas, and the managers. The screens and blocking panels start hidden, and
 * this code shows none of them. The managers come last because GameManager is handed references to
 * nodes of the other two branches. Popups, toasts and flying coins are not built here; GameManager
 * receives only the means to build them.
 */
#include "app/GameScene.h"

#include "ads/AdsScene.h"
#include "audio/SoundManager.h"
#include "board/BoardApi.h"
#include "boosters/GamePlayUI.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "facts/GameFacts.h"
#include "progress/CoinPanel.h"
#include "progress/GeneralDataManager.h"
#include "progress/LifePanel.h"
#include "reminders/NotificationManager.h"
#include "ui/ATT_Controller.h"
#include "ui/AdLoaderPanelController.h"
#include "ui/GameManager.h"
#include "ui/HomeScreen.h"
#include "ui/LaunchScreen.h"
#include "ui/PopupTemplates.h"
#include "ui/SceneBehaviours.h"
#include "ui/ToastController.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {


// Drawing orders of the interface layers, bottom to top. The coin panel moves
// between 4 and 6 so that it can stand behind or in front of the popups at 5.
constexpr int PopupsLayer = 5;
// Above the coin panel's highest place, 6, so coins in flight pass in front of both it and the
// popups.
constexpr int FlyingCoinsLayer = 7;
constexpr int NoClickLayer = 8;
// The highest layer here, so the loading panel also covers the tap blocker at 8.
constexpr int AdLoaderLayer = 9;

// Hands the same node back, so a creation call can be wrapped and its result still bound to a
// reference.
Node& Hidden(Node& node) {
	node.SetShown(false);
	return node;
}

// A full-screen panel that swallows every tap while it is up.
Node& MakeBlocker(Node& canvas, const char* name, int layer, glm::vec4 color) {
	Node& panel = Hidden(MakeFullRect(canvas, name));
	UiImage image;
	image.color = color;
	panel.image = image;
	panel.layer = layer;
	return panel;
}

}  // namespace

void BuildGameScene(World& world) {
	// The 3-D side: the camera and the board's screen.
	Node& scene = world.CreateNode("scene");
	Node& cam = world.CreateNode("mainCam", &scene);
	// DesktopInput::Click casts its ray through the first active camera it finds, so a second
	// active one could change which figures take taps.
	cam.AddComponent<Camera>();
	cam.SetLocalPosition({0, 20, -12});
	cam.SetLocalEuler({62, 0, 0});
	Node& gamePlayScreen = Hidden(world.CreateNode("gamePlayScreen", &scene));
	BuildBoardScene(world, gamePlayScreen);

	// The interface, drawn over the 3-D side.
	Node& canvas = world.CreateNode("canvasRt");
	canvas.rect = StretchedRect();

	Node& mainBg = Hidden(MakeFullRect(canvas, "mainBg"));
	UiImage sky;
	sky.color = palette::Sky;
	mainBg.image = sky;

	Node& homeScreen = Hidden(MakeFullRect(canvas, "homeScreen"));
	HomeScreen::Build(homeScreen);
	Node& gamePlayUI = Hidden(MakeFullRect(canvas, "gamePlayUI"));
	GamePlayUI::Build(gamePlayUI);
	Node& launchScreen = Hidden(MakeFullRect(canvas, "launchScreen"));
	LaunchScreen::Build(launchScreen);

	Node& coinPanel = Hidden(world.CreateNode("coinPanel", &canvas));
	CoinPanel::Build(coinPanel);
	LifePanel::Build(world.CreateNode("lifePanel", &canvas));
	Node& popupsParent = MakeFullRect(canvas, "popupsParent");
	// The parent itself stays shown, unlike the screens, since a popup placed under a hidden node
	// would not be on screen.
	popupsParent.layer = PopupsLayer;
	Node& animParent = MakeFullRect(canvas, "animParent");
	animParent.layer = FlyingCoinsLayer;
	// Nearly clear: it only has to catch the taps.
	Node& noClickPanel = MakeBlocker(canvas, "noClickPanel", NoClickLayer, {0, 0, 0, 0.01f});
	Node& adLoaderPanel = MakeBlocker(canvas, "adLoaderPanel", AdLoaderLayer, palette::Backdrop);
	MakeText(adLoaderPanel, "loading", "Loading...", {0, 0}, {800, 140}, 72, palette::White);
	adLoaderPanel.AddComponent<AdLoaderPanelController>();

	// The long-lived objects. Each manager registers itself as it wakes.
	Node& managers = world.CreateNode("managers");
	world.CreateNode("GeneralDataManager", &managers).AddComponent<GeneralDataManager>();
	world.CreateNode("SoundManager", &managers).AddComponent<SoundManager>();
	world.CreateNode("NotificationManager", &managers).AddComponent<NotificationManager>();
	BuildAdManagers(world, managers);
	// Kept as a reference because the fields below are filled in after the component exists. All
	// of them are set before this function returns, and the sim steps its first frame only after
	// that.
	GameManager& manager = world.CreateNode("GameManager", &managers).AddComponent<GameManager>();
	manager.mainCam = Ref<Node>(&cam);
	manager.canvasRt = Ref<Node>(&canvas);
	manager.animParent = Ref<Node>(&animParent);
	manager.adLoaderPanel = Ref<Node>(&adLoaderPanel);
	manager.noClickPanel = Ref<Node>(&noClickPanel);
	manager.coinPanel = Ref<Node>(&coinPanel);
	manager.mainBg = Ref<Node>(&mainBg);
	// The function itself is stored, not its result, so no coin exists until it is called;
	// toastTemplate below works the same way.
	manager.coinObj = CoinPanel::BuildFlyingCoin;
	manager.gamePlayScreen = Ref<Node>(&gamePlayScreen);
	manager.homeScreen = Ref<Node>(&homeScreen);
	manager.launchScreen = Ref<Node>(&launchScreen);
	manager.gamePlayUI = Ref<Node>(&gamePlayUI);
	manager.popupsParent = Ref<Node>(&popupsParent);
	manager.toastTemplate = ToastController::Build;
	// The index doubles as the Popup value, so the enum must run from 0 to PopupKindCount - 1
	// without gaps. For i = 0, the template of Popup 0 is wrapped for that same kind and stored in
	// slot 0.
	for (int i = 0; i < PopupKindCount; ++i)
		manager.popupTemplates[static_cast<size_t>(i)] =
			WithBackdropClose(static_cast<Popup>(i), PopupTemplate(static_cast<Popup>(i)));
	// Called once the manager's references and templates are set, so the code it runs can already
	// rely on them.
	AttachSceneBehaviours(manager, managers);
	world.CreateNode("ATT_Controller", &managers).AddComponent<ATT_Controller>();
}

}  // namespace quillrow
