#pragma once
// The settings popup and the game's links to the outside world.
//
// The popup has the sound and vibration switches (each writes the stored setting
// at once and redraws from it, so it always agrees with the pause popup's) and
// four links: rate (the store page), share (an invitation through the system's
// share sheet; on the desktop the clipboard), contact (a mail to support with the
// product, platform and version in the subject) and privacy (the privacy page).
// Closing it gives an already loaded interstitial its chance, except while the
// app quits.
//
// The support and privacy addresses are settings: the fields of "App_Details".
// A text there that is not what it should be (a mail address without '@', a page
// that is not http or https, control characters) is refused with a message
// naming the setting, and nothing opens; characters that would change what a
// link does are percent-encoded.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class SettingPopUp : public Component {
public:
	// Used when "App_Details" lacks the field (a damaged or missing resource).
	static constexpr const char* FallbackSupportAddress = "support@quillrow.example";
	static constexpr const char* FallbackPrivacyAddress = "https://quillrow.example/privacy";
	static constexpr const char* ShareChooserTitle = "Share your high score";

	// How a switch looks when on and when off, per switch.
	std::string soundOnSp = "UI/SoundOn";
	std::string soundOffSp = "UI/SoundOff";
	std::string vibrationOnSp = "UI/VibrationOn";
	std::string vibrationOffSp = "UI/VibrationOff";
	Ref<Node> soundImg;
	Ref<Node> vibrationImg;

	void Sound_Btn_Click();
	void Vibration_Btn_Click();
	void Rate_Btn_Click();
	void Share_Btn_Click();
	void Contact_Btn_Click();
	void Privacy_Btn_Click();
	void Close_Btn_Click();
	// Draws both switches from the stored settings.
	void SetToggle();

	// The invitation the share button offers.
	static std::string ShareText();
	// "<product> <platform> Support V<version>".
	static std::string MailSubject();
	// The mail link to support; empty when the support address is refused.
	static std::string MailLink();
	static void SendEmail();
	// A text escaped for a link's query, blanks as "%20".
	static std::string MyEscapeURL(std::string_view x);
	// Opens an http(s) page from a setting or the platform; `what` names it in the
	// message when the address is refused.
	static void OpenWebPage(std::string_view address, std::string_view what);

	// Builds the popup under a popup root.
	static void Build(Node& root);

protected:
	void Awake() override;
	void OnDestroy() override;
};

}  // namespace quillrow
