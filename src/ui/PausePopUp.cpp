#include "ui/PausePopUp.h"

#include "audio/SoundManager.h"
#include "board/GamePlay3D.h"
#include "progress/LifePanel.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

constexpr glm::vec2 SwitchSize{200, 100};
constexpr glm::vec2 KnobSize{84, 84};

// One switch row: its icon, its name and the switch (a track with a knob) that
// runs `onPress`. Returns the switch.
Node& MakeSwitchRow(Node& panel, const char* rowName, const char* label, float y, std::string buttonName,
	std::function<void()> onPress) {
	Node& row = MakeRect(panel, rowName, {0, y}, {760, 130});
	MakeIcon(row, "icon", "SoundOn", {-300, 0}, {110, 110});
	MakeText(row, "label", label, {-60, 0}, {320, 110}, 64, palette::Title).text->align = TextAlign::Left;
	Node& track = MakePanel(row, std::move(buttonName), {260, 0}, SwitchSize, palette::Go, SwitchSize.y / 2);
	track.button = UiButton{};
	// The switch flips before its click sounds: turning the sound off is silent,
	// turning it on says so.
	track.button->onPress.push_back(std::move(onPress));
	AddButtonSound(track);
	MakePanel(track, "knob", {45, 0}, KnobSize, palette::White, KnobSize.y / 2).image->catchesTaps = false;
	return track;
}

// A heart with "-1" on it, in a button's top-left corner: this costs a life.
Node& MakeHeartBadge(Node& button, const char* name, float side) {
	Node& heart = MakeIcon(button, name, "Heart", {-side * 0.22f, 0}, {side * 0.42f, side * 0.42f});
	MakeText(heart, "minus", "-1", {0, 0}, {side * 0.42f, side * 0.3f}, side * 0.16f, palette::White);
	return heart;
}

}  // namespace

void PausePopUp::Build(Node& root) {
	Node& panel = MakePopupFrame(root, "Paused", {880, 1200});
	PausePopUp& popup = root.AddComponent<PausePopUp>();
	MakeText(panel, "line", "Level " + std::to_string(GeneralDataManager::CurrentLevel()), {0, 340}, {820, 110}, 64,
		palette::Body);
	Node& sound = MakeSwitchRow(panel, "soundRow", "Sound", 170, "PausePopUp.Sound_Btn_Click",
		BindHandler(popup, &PausePopUp::Sound_Btn_Click));
	Node& vibration = MakeSwitchRow(panel, "vibrationRow", "Vibration", 10, "PausePopUp.Vibration_Btn_Click",
		BindHandler(popup, &PausePopUp::Vibration_Btn_Click));

	constexpr float side = 190;
	Node& home = MakeButton(panel, "PausePopUp.Home_Btn_Click", "", {-160, -200}, {side, side}, palette::Calm,
		BindHandler(popup, &PausePopUp::Home_Btn_Click));
	Node& homeIcon = MakeIcon(home, "icon", "Home", {0, 0}, {110, 110});
	Node& heart = MakeHeartBadge(home, "homeHeart", side);
	Node& restart = MakeButton(panel, "PausePopUp.Restart_Btn_Click", "", {160, -200}, {side, side}, palette::Calm,
		BindHandler(popup, &PausePopUp::Restart_Btn_Click));
	// A restart always costs a life, so its heart is always there.
	MakeIcon(restart, "icon", "Retry", {HomeIconShiftedX, 0}, {110, 110});
	MakeHeartBadge(restart, "heart", side);
	MakeButton(panel, "PausePopUp.Close_Btn_Click", "Resume", {0, -430}, {560, 150}, palette::Go,
		BindHandler(popup, &PausePopUp::Close_Btn_Click));

	popup.homeHeart = Ref<Node>(&heart);
	popup.homeIconRt = Ref<Node>(&homeIcon);
	popup.soundImg = Ref<Node>(&sound);
	popup.vibrationImg = Ref<Node>(&vibration);
}

void PausePopUp::Awake() {
	ShowSwitches();
	// Read once: the badge says what going home costs as the popup opens.
	const GamePlay3D* board = GamePlay3D::Inst();
	const bool started = board && board->IsGameStart;
	if (Node* heart = homeHeart.Get())
		heart->SetShown(started);
	if (Node* icon = homeIconRt.Get(); icon && icon->rect)
		icon->rect->position.x = started ? HomeIconShiftedX : 0;
}

bool PausePopUp::IsHomeHeartShown() const {
	const Node* heart = homeHeart.Get();
	return heart && heart->IsShown();
}

void PausePopUp::ShowSwitches() {
	ShowSwitch(soundImg, SoundManager::IsSoundOn(), "UI/SoundOn", "UI/SoundOff");
	ShowSwitch(vibrationImg, SoundManager::IsVibrationOn(), "UI/VibrationOn", "UI/VibrationOff");
}

void PausePopUp::ShowSwitch(const Ref<Node>& image, bool on, const std::string& iconOn, const std::string& iconOff) {
	Node* track = image.Get();
	if (!track)
		return;
	const SwitchLook& look = on ? onSp : offSp;
	if (track->image)
		track->image->color = look.trackColor;
	if (Node* knob = track->Find("knob"); knob && knob->rect)
		knob->rect->position.x = look.knobX;
	// The row's icon says the same in pictures.
	if (Node* row = track->Parent())
		if (Node* icon = row->Find("icon"); icon && icon->image)
			icon->image->picture = on ? iconOn : iconOff;
}

void PausePopUp::Sound_Btn_Click() {
	SoundManager::SetIsSoundOn(!SoundManager::IsSoundOn());
	ShowSwitches();
}

void PausePopUp::Vibration_Btn_Click() {
	SoundManager::SetIsVibrationOn(!SoundManager::IsVibrationOn());
	ShowSwitches();
}

void PausePopUp::Home_Btn_Click() {
	// Once the board has recorded its win (the last boat is leaving, the popup not
	// yet open) the level is no longer at stake: going home costs no life, and the
	// reward stays paid (the win paid it as it was recorded).
	const GamePlay3D* board = GamePlay3D::Inst();
	const bool won = board && board->WonLevel() > 0;
	if (!won && IsHomeHeartShown())
		LifePanel::LoseOneLife();
	// No interstitial on the way home from a pause.
	GameManager* manager = GameManager::Inst();
	if (!manager)
		return;
	manager->Show_Screen(GameManager::Screens::Home);
	manager->HidePopUp();
}

void PausePopUp::Restart_Btn_Click() {
	GameManager* manager = GameManager::Inst();
	if (!manager)
		return;
	// A restart starts the board's level again; with no board on screen (the popup
	// was opened over the launch screen) there is nothing to restart and no life to
	// spend on it, so the popup only closes.
	if (GeneralDataManager::ActiveScreen() != GameManager::Screens::GamePlay) {
		manager->HidePopUp();
		return;
	}
	// A board that has recorded its win has nothing left to restart: the popup
	// closes, no life is spent, and the level-complete popup follows as it would.
	if (const GamePlay3D* board = GamePlay3D::Inst(); board && board->WonLevel() > 0) {
		manager->HidePopUp();
		return;
	}
	LifePanel::LoseOneLife();
	if (LifePanel::LifeCount() <= 0)
		manager->Show_Screen(GameManager::Screens::Home);
	else if (GamePlay3D* board = GamePlay3D::Inst())
		board->StartGenerateLevel();
	manager->HidePopUp();
}

void PausePopUp::Close_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

}  // namespace quillrow
