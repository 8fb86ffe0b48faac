#include "progress/LifePanel.h"

#include <algorithm>
#include <iostream>
#include <string_view>

#include "audio/SoundManager.h"
#include "board/GamePlay3D.h"
#include "boosters/GamePlayUI.h"
#include "engine/World.h"
#include "platform/TimeText.h"
#include "platform/prefs.h"
#include "progress/AddLifePopUp.h"
#include "progress/CoinPanel.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

constexpr std::string_view LifeCountKey = "LifeCount";
constexpr std::string_view TimeToAddLifeKey = "TimeToAddLife";

// The panel's two sizes, full and refilling, in interface units.
constexpr glm::vec2 FullBgSize{185, 75};
constexpr glm::vec2 RefillBgSize{270, 75};
constexpr glm::vec2 FullTimeSize{75, 45};
constexpr glm::vec2 RefillTimeSize{160, 45};

// The add button's pulse while lives are missing, and the floating change text.
constexpr double PulseSeconds = 0.45;
constexpr float PulseScale = 1.18f;
constexpr double FloatSeconds = 1.0;
constexpr float FloatRise = 90;
constexpr glm::vec2 FloatStart{0, -80};

// Null before a World runs. LifeCount then reads as 5 and writes are dropped.
Prefs* Store() { return World::HasRunning() ? World::Running().GetPlatform().prefs : nullptr; }

LocalTime Now() {
	const Clock* clock = World::HasRunning() ? World::Running().GetPlatform().clock : nullptr;
	return clock ? clock->Now() : LocalTime{};
}

void SetSize(const Ref<Node>& node, glm::vec2 size) {
	if (Node* n = node.Get(); n && n->rect)
		n->rect->size = size;
}

void SetText(const Ref<Node>& node, const std::string& text) {
	if (Node* n = node.Get(); n && n->text)
		n->text->text = text;
}

std::string TextOf(const Ref<Node>& node) {
	const Node* n = node.Get();
	return n && n->text ? n->text->text : std::string();
}

}  // namespace

// --- Stored values -------------------------------------------------------------------

int LifePanel::LifeCount() {
	// The repair is made on reading only: a stored 9 reads as 5 and a stored -2 as 0, while the
	// store keeps its number until the next SetLifeCount. A new player has no entry and starts
	// with 5.
	const Prefs* prefs = Store();
	const int stored = prefs ? prefs->GetInt(LifeCountKey, MaxLife) : MaxLife;
	return std::clamp(stored, 0, MaxLife);
}

// Example: with 5 lives and an old due time of 12:10, a loss at 12:05 moves it to 12:35, so the
// player waits the full 30 minutes. A second loss at 12:20 leaves 12:35 alone.
void LifePanel::SetLifeCount(int value) {
	value = std::clamp(value, 0, MaxLife);
	// Must be read before the write below, or a loss from full could not be told from a later one.
	const int old = LifeCount();
	const LocalTime now = Now();
	// The first life lost from full starts the refill period; later losses keep it.
	if (value == MaxLife - 1 && old == MaxLife)
		SetTimeToAddLife(now + RefillInterval);
	if (Prefs* prefs = Store())
		prefs->SetInt(LifeCountKey, value);
	// A due time long past (the lives were full for a while) starts a new period.
	if (TimeToAddLife() - now <= std::chrono::seconds(0))
		SetTimeToAddLife(now + RefillInterval);
	// Comes last because Refresh reads both values back and calls Tick at once; a due time still
	// in the past would make that Tick credit another life.
	if (LifePanel* panel = Inst())
		panel->Refresh();
}

LocalTime LifePanel::TimeToAddLife() {
	const Prefs* prefs = Store();
	// With no entry the next life is due at this moment, which callers see as a span of zero.
	if (!prefs || !prefs->HasKey(TimeToAddLifeKey))
		return Now();
	const std::string text = prefs->GetString(TimeToAddLifeKey);
	if (const std::optional<LocalTime> due = ParseLocalTime(text))
		return *due;
	// Damaged: counted as due now, so the refill goes on and the next write mends it.
	std::cerr << "TimeToAddLife: the stored text '" << text
	          << "' is not a date and time; the next life counts as due now\n";
	return Now();
}

void LifePanel::SetTimeToAddLife(LocalTime value) {
	if (Prefs* prefs = Store())
		prefs->SetString(TimeToAddLifeKey, FormatLocalTime(value));
}

// --- The panel -----------------------------------------------------------------------

LifePanel& LifePanel::Build(Node& root) {
	UiRect rect;
	rect.anchorMin = rect.anchorMax = {0, 1};
	rect.pivot = {0, 1};
	rect.size = RefillBgSize + glm::vec2(60, 40);
	// Level with the coin counter's bar on the other side.
	rect.position = {60, rect.size.y / 2 - CoinPanel::CountersMiddleFromTop};
	root.rect = rect;
	root.layer = CoinPanel::BehindPopupsLayer;  // with the coin panel, behind the popups
	// Faded out until the home screen has been shown (the launch screen lies beneath).
	root.opacity = 0.0f;

	Node& bg = MakePanel(root, "bg", {0, 0}, FullBgSize, palette::Bar, 37);
	bg.rect->anchorMin = bg.rect->anchorMax = {0, 0.5f};
	bg.rect->pivot = {0, 0.5f};
	bg.rect->position = {30, 0};
	bg.image->catchesTaps = false;
	Node& heart = MakePanel(root, "heart", {0, 0}, {100, 100}, {0.93f, 0.30f, 0.36f, 1}, 50, "UI/Heart");
	heart.rect->anchorMin = heart.rect->anchorMax = {0, 0.5f};
	heart.rect->position = {30, 0};
	heart.image->catchesTaps = false;
	Node& count = MakeText(heart, "lifeCountTxt", "5", {0, -2}, {90, 90}, 50, palette::White);
	Node& timeBox = MakeRect(bg, "timeRt", {0, 0}, FullTimeSize);
	timeBox.rect->anchorMin = timeBox.rect->anchorMax = {0, 0.5f};
	timeBox.rect->pivot = {0, 0.5f};
	timeBox.rect->position = {64, 0};
	Node& time = MakeText(timeBox, "lifeAddTimeTxt", "Full", {0, 0}, {0, 0}, 34, palette::White);
	time.rect = StretchedRect();
	Node& floating = MakeText(root, "updateTxt", "", FloatStart, {200, 80}, 52, palette::White);
	floating.opacity = 0.0f;

	LifePanel& panel = root.AddComponent<LifePanel>();
	Node& add = MakePlusButton(bg, "LifePanel.AddLife_Btn_Click", {64, 64}, BindHandler(panel, &LifePanel::AddLife_Btn_Click));
	add.rect->anchorMin = add.rect->anchorMax = {1, 0.5f};
	add.rect->position = {-6, 0};
	panel.bg = Ref<Node>(&bg);
	panel.timeRt = Ref<Node>(&timeBox);
	panel.lifeCountTxt = Ref<Node>(&count);
	panel.lifeAddTimeTxt = Ref<Node>(&time);
	panel.updateTxt = Ref<Node>(&floating);
	panel.addButton = Ref<Node>(&add);
	return panel;
}

void LifePanel::Awake() { RegisterSingleton(); }

// Once per run, when the scene's objects start: a life that fell due while the app
// was closed is credited (one, however long it was), else the panel just shows.
void LifePanel::Start() {
	_isPause = false;
	Prefs* prefs = Store();
	// On a first run this stores a due time, so later reads find a real one.
	if (prefs && !prefs->HasKey(TimeToAddLifeKey))
		SetTimeToAddLife(Now());
	const int count = LifeCount();
	// Example: 2 lives and three hours away give 3 lives, and SetLifeCount sets the next due time
	// 30 minutes from now.
	if (count < MaxLife && TimeToAddLife() - Now() <= std::chrono::seconds(0))
		SetLifeCount(count + 1);
	else
		Refresh();
	StartRoutine(FadeInOnHome());
}

Routine LifePanel::FadeInOnHome() {
	co_await Until([] { return GeneralDataManager::ActiveScreen() == GeneralDataManager::Screens::Home; });
	GetNode().opacity = 1.0f;
}

void LifePanel::OnDestroy() {
	// Both repeating calls capture this panel, so they must end with it.
	CancelCall(_timer);
	CancelCall(_plusAnim);
}

void LifePanel::Refresh() {
	// The old timer goes before the pause check, so a Refresh made while paused stops the ticking
	// and draws nothing.
	CancelCall(_timer);
	_timer = 0;
	if (_isPause)
		return;
	const int count = LifeCount();
	SetText(lifeCountTxt, std::to_string(count));
	if (count >= MaxLife) {
		StopPlusAnim();
		SetText(lifeAddTimeTxt, "Full");
		SetSize(bg, FullBgSize);
		SetSize(timeRt, FullTimeSize);
		return;
	}
	PlayPlusAnim();
	SetSize(bg, RefillBgSize);
	SetSize(timeRt, RefillTimeSize);
	// The repeating call first fires after a second, so the text is filled in here at once.
	Tick();
	_timer = InvokeRepeating(TickSeconds, TickSeconds, [this] { Tick(); });
}

void LifePanel::Tick() {
	const std::chrono::seconds span = TimeToAddLife() - Now();
	const std::string text = FormatTimeSpan(span);
	SetText(lifeAddTimeTxt, text);
	if (IsPopUpText)
		if (AddLifePopUp* popup = AddLifePopUp::Open())
			popup->SetTimeText(text);
	// However late the tick, it gives one life, and the next period counts from now: due at
	// 10:00:00 but seen at 10:00:05, the next is due at 10:30:05.
	if (span > std::chrono::seconds(0))
		return;
	// Due: one more life. Setting the count refreshes the panel and restarts the timer.
	const int count = LifeCount() + 1;
	SetLifeCount(count);
	SetText(lifeCountTxt, std::to_string(LifeCount()));
	if (LifeCount() >= MaxLife) {
		CancelCall(_timer);
		_timer = 0;
	} else {
		SetTimeToAddLife(Now() + RefillInterval);
	}
}

void LifePanel::OnApplicationPause(const bool paused) {
	_isPause = paused;
	const bool inBegunLevel = GeneralDataManager::ActiveScreen() == GeneralDataManager::Screens::GamePlay &&
	                          GamePlay3D::Inst() && GamePlay3D::Inst()->IsGameStart;
	if (inBegunLevel) {
		if (paused) {
			// The refresh stops at once: _isPause is set.
			const int count = LifeCount();
			_lifeTakenAway = count > 0;
			SetLifeCount(count - 1);
		} else {
			if (_lifeTakenAway) {
				// The life comes back, and a life that fell due while away is credited
				// as it is on the home screen (one, however long it was): returning the
				// life must not restart the refill period over it.
				const bool due = TimeToAddLife() - Now() <= std::chrono::seconds(0);
				const int back = LifeCount() + 1;
				SetLifeCount(due && back < MaxLife ? back + 1 : back);
			} else {
				Refresh();
			}
			_lifeTakenAway = false;
			if (GamePlayUI* ui = GamePlayUI::Inst())
				ui->SetUIText();
		}
		return;
	}
	if (paused) {
		CancelCall(_timer);  // ticks run only in the foreground
		_timer = 0;
	} else {
		// The first tick credits a life if the due time passed meanwhile.
		Refresh();
	}
}

// --- Animations ------------------------------------------------------------------------

void LifePanel::AddAnim(const int amount) {
	PlayFloat("+" + std::to_string(amount));
	PlaySound("LifeGain");
}

void LifePanel::DeductAnim() { PlayFloat("-1"); }

// Works without a panel too, then with no animation. At 0 lives the "-1" still plays but the count
// stays 0.
void LifePanel::LoseOneLife() {
	if (LifePanel* panel = Inst())
		panel->DeductAnim();
	SetLifeCount(LifeCount() - 1);
}

void LifePanel::PlayFloat(const std::string& text) {
	Node* floating = updateTxt.Get();
	if (!floating)
		return;
	SetText(updateTxt, text);
	World& world = GetWorld();
	// A second text within the second would otherwise share the node with the first one's move and
	// fade.
	world.KillTweensOf(*floating);
	floating->rect->position = FloatStart;
	floating->opacity = 1.0f;
	// The text moves from y -80 to -80 - 90 = -170 while it fades.
	world.MoveRectTo(*floating, FloatStart - glm::vec2(0, FloatRise), FloatSeconds);
	world.FadeTo(*floating, 0.0f, FloatSeconds);
}

void LifePanel::PlayPlusAnim() {
	// Refresh calls this on each redraw with lives missing; a nonzero handle means the pulse
	// already runs and must not be doubled.
	if (_plusAnim != 0 || !addButton)
		return;
	const auto pulse = [this] {
		Node* add = addButton.Get();
		if (!add)
			return;
		// The button may be gone when the first half ends, so the second half looks it up again.
		const Ref<Node> target(add);
		GetWorld().ScaleTo(*add, glm::vec3(PulseScale), PulseSeconds).OnComplete([this, target] {
			if (Node* a = target.Get())
				GetWorld().ScaleTo(*a, glm::vec3(1), PulseSeconds);
		});
	};
	pulse();
	// One pulse is 0.45 s up and 0.45 s down, so the next starts after 0.9 s, just as the last
	// ends.
	_plusAnim = InvokeRepeating(2 * PulseSeconds, 2 * PulseSeconds, pulse);
}

void LifePanel::StopPlusAnim() {
	CancelCall(_plusAnim);
	_plusAnim = 0;
	if (Node* add = addButton.Get()) {
		// The tweens are stopped before the scale is reset, or one still running would change it
		// again.
		GetWorld().KillTweensOf(*add);
		add->SetLocalScale(glm::vec3(1));
		add->SetLocalEuler({0, 0, 0});
	}
}

void LifePanel::AddLife_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Popup(GameManager::Popup::AddLife, true);
}

// Reads the text from the node itself, so it is what was last drawn, not a fresh calculation;
// empty if the node is gone.
std::string LifePanel::TimerText() const { return TextOf(lifeAddTimeTxt); }

}  // namespace quillrow
