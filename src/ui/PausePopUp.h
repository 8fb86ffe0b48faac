#pragma once
// PausePopUp: holds the play on the board (the board takes no taps while a popup
// is open) and offers the sound and vibration switches, resume, restart and home.
//
// What leaving costs: going home costs a life only once the attempt has begun
// (the first tap; a heart badge on the home button says so), restarting always
// costs one, and restarting the last life goes home instead of building the level
// again. The switches write the stored flags the sound manager and the passengers'
// pulses read, so they hold everywhere (the settings popup shows the same flags).

#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class PausePopUp : public Component {
public:
	// The look of a switch in one state: the track's colour and where its knob sits.
	struct SwitchLook {
		glm::vec4 trackColor;
		float knobX;
	};
	// Where the home icon stands when the heart badge shares the button with it.
	static constexpr float HomeIconShiftedX = 35;

	SwitchLook onSp{{0.30f, 0.72f, 0.36f, 1}, 45};
	SwitchLook offSp{{0.62f, 0.64f, 0.68f, 1}, -45};
	Ref<Node> homeHeart;   // going home now costs a life
	Ref<Node> homeIconRt;  // the home button's icon
	Ref<Node> soundImg;    // the sound switch
	Ref<Node> vibrationImg;

	// The popup's template: builds the popup under `root` and attaches the controller.
	static void Build(Node& root);

	void Sound_Btn_Click();
	void Vibration_Btn_Click();
	void Home_Btn_Click();
	void Restart_Btn_Click();
	void Close_Btn_Click();

	bool IsHomeHeartShown() const;

protected:
	void Awake() override;

private:
	// Shows both switches as the stored flags stand.
	void ShowSwitches();
	void ShowSwitch(const Ref<Node>& image, bool on, const std::string& iconOn, const std::string& iconOff);
};

}  // namespace quillrow
