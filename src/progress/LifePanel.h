#pragma once
// LifePanel: the lives counter in the top left corner. The player has up to five
// lives; one comes back every 30 minutes of wall-clock time until there are five
// again. The panel holds the stored count and the time the next life is due, runs
// the once-a-second refill timer, and shows the count, the time to the next life
// ("Full" when there are five) and a short floating "+N" or "-1".
//
// All times come from the platform clock, so tests move time. The due time lives
// in the store ("TimeToAddLife"), so refilling goes on across restarts: a start
// credits at most one life however long the app was closed, and the next comes
// 30 minutes later. Leaving the app in the middle of a begun level takes a life
// away while it is gone; coming back returns it (a player whose app is closed in
// the background loses it).
//
// Callers that spend or give lives play the animation first and then set the
// count; the animation does not change it.
//
// A stored count outside 0..5 (a damaged store, an older version) reads as the
// nearest of the two, and a stored due time that does not read back counts as due
// now, so neither can break the panel or the home screen's play button.

#include <chrono>
#include <string>

#include "engine/Singleton.h"
#include "platform/clock.h"

namespace quillrow {

class LifePanel : public SingletonComponent<LifePanel> {
public:
	static constexpr int MaxLife = 5;
	static constexpr std::chrono::minutes RefillInterval{30};
	static constexpr double TickSeconds = 1.0;

	// Scene references.
	Ref<Node> bg;              // the background; wider while lives are missing
	Ref<Node> timeRt;          // the box of the timer text
	Ref<Node> lifeCountTxt;
	Ref<Node> lifeAddTimeTxt;  // "00:29:59" or "Full"
	Ref<Node> updateTxt;       // the floating "+N" or "-1"
	Ref<Node> addButton;       // pulses (plusAnim) while lives are missing

	// The add-life popup is open with its timer; the panel writes its timer there too.
	bool IsPopUpText = false;

	static int LifeCount();
	// Stores the count (held to 0..5). The first loss from full starts the refill
	// period; a due time that has passed starts a new one. Refreshes the panel.
	static void SetLifeCount(int value);
	static LocalTime TimeToAddLife();
	static void SetTimeToAddLife(LocalTime value);

	void AddAnim(int amount);
	void DeductAnim();
	// A life spent (a lost level given up, a restart, home from a begun level): the
	// "-1" over the panel, then one life fewer in the store.
	static void LoseOneLife();
	// What the timer text shows now: "00:29:59" or "Full".
	std::string TimerText() const;
	void AddLife_Btn_Click();

	// Builds the panel under `root` (a child of the interface canvas) and attaches
	// the controller to it.
	static LifePanel& Build(Node& root);

protected:
	void Awake() override;
	void Start() override;
	void OnApplicationPause(bool paused) override;
	void OnDestroy() override;

private:
	void Refresh();
	void Tick();
	void PlayFloat(const std::string& text);
	void PlayPlusAnim();
	void StopPlusAnim();
	Routine FadeInOnHome();

	bool _isPause = false;
	// A life was taken when the app left a begun level; coming back returns it.
	bool _lifeTakenAway = false;
	CallHandle _timer = 0;
	CallHandle _plusAnim = 0;
};

}  // namespace quillrow
