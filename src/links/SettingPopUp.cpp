/*
 * Builds the settings popup and turns its button presses into stored settings, opened links or
 * shared text. Build creates the nodes and hands the two switch pictures to the component; a
 * switch handler stores the flipped value and then calls SetToggle, which draws from the store.
 * Addresses from the settings go through Setting for a fallback, then through WebLink or
 * MailRecipient, before Open passes them to the platform. Without a links service, Open and the
 * share handler do nothing.
 */
#include "links/SettingPopUp.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "engine/World.h"
#include "facts/Toast.h"
#include "links/LinkText.h"
#include "platform/links.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

// The fields of "App_Details" read here.
constexpr size_t PrivacyField = 0;
constexpr size_t SupportField = 1;

constexpr float BodyWidth = 880;
constexpr float BodyHeight = 1180;
constexpr float RowWidth = 620;
constexpr float LinkSize = 200;

// Null when no World is running, so callers must test the result before using it.
Links* PlatformLinks() {
	return World::HasRunning() ? World::Running().GetPlatform().links : nullptr;
}

// A setting's field, or the built-in address when the field is empty.
std::string Setting(size_t field, const char* fallback) {
	// The size test must come first: with a one-entry list, field 1 fails `1 < 1` and yields the
	// fallback instead of reading past the end. A malformed address is still returned as it is;
	// WebLink or MailRecipient refuses it later.
	const std::vector<std::string>& details = GeneralDataManager::AppDetails();
	return field < details.size() && !details[field].empty() ? details[field] : std::string(fallback);
}

// A text as a message can show it: control characters as '?'.
std::string Printable(std::string_view text) {
	std::string out(text);
	// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, count as
	// below 0x20 and be replaced, which would garble accented letters.
	for (char& c : out)
		if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
			c = '?';
	return out;
}

void Open(const std::string& url) {
	if (Links* links = PlatformLinks())
		links->OpenUrl(url);
}

// A switch: its picture, and the button around it that flips the setting.
Node& MakeSwitch(Node& body, const char* name, const char* label, float y, void (SettingPopUp::*click)(),
	SettingPopUp& popup) {
	Node& button = MakeButton(body, name, "", {0, y}, {RowWidth, 150}, palette::Calm, BindHandler(popup, click));
	// The switch flips before its click sounds, as in the pause popup: turning the
	// sound off is silent, turning it on says so.
	std::vector<std::function<void()>>& actions = button.button->onPress;
	// Moves the last action to the front and keeps the others in order: [a, b, flip] becomes
	// [flip, a, b]. This relies on the handler given to MakeButton being the last entry of a list
	// that is not empty.
	std::rotate(actions.begin(), actions.end() - 1, actions.end());
	MakeText(button, "label", label, {-90, 0}, {380, 110}, 64, palette::White).text->align = TextAlign::Left;
	Node& picture = MakePanel(button, "img", {RowWidth / 2 - 90, 0}, {110, 110}, palette::White, 0);
	// A tap on the picture has to reach the button around it, which holds the handler.
	picture.image->catchesTaps = false;
	return picture;
}

void MakeLink(Node& body, const char* name, const char* picture, const char* label, glm::vec2 center,
	void (SettingPopUp::*click)(), SettingPopUp& popup) {
	Node& button =
		MakeButton(body, name, "", center, {LinkSize, LinkSize}, palette::PanelEdge, BindHandler(popup, click));
	MakeIcon(button, "icon", picture, {0, 20}, {110, 110});
	MakeText(button, "label", label, {0, -70}, {LinkSize, 50}, 36, palette::White);
}

}  // namespace

void SettingPopUp::Build(Node& root) {
	SettingPopUp& popup = root.AddComponent<SettingPopUp>();
	Node& body = MakePopupFrame(root, "Settings", {BodyWidth, BodyHeight});
	MakeIconButton(body, "SettingPopUp.Close_Btn_Click", "Close", {BodyWidth / 2 - 90, BodyHeight / 2 - PopupBandHeight / 2},
		110, palette::Warn, BindHandler(popup, &SettingPopUp::Close_Btn_Click));

	popup.soundImg = Ref<Node>(
		&MakeSwitch(body, "SettingPopUp.Sound_Btn_Click", "Sound", 250, &SettingPopUp::Sound_Btn_Click, popup));
	popup.vibrationImg = Ref<Node>(&MakeSwitch(
		body, "SettingPopUp.Vibration_Btn_Click", "Vibration", 70, &SettingPopUp::Vibration_Btn_Click, popup));

	// This is 200 / 2 + 20 = 120, so columns centred at -120 and 120 leave a gap of 40 between the
	// buttons. The rows at -170 and -410 leave the same gap.
	const float x = LinkSize / 2 + 20;
	MakeLink(body, "SettingPopUp.Rate_Btn_Click", "Star", "Rate", {-x, -170}, &SettingPopUp::Rate_Btn_Click, popup);
	MakeLink(body, "SettingPopUp.Share_Btn_Click", "Share", "Share", {x, -170}, &SettingPopUp::Share_Btn_Click,
		popup);
	MakeLink(body, "SettingPopUp.Contact_Btn_Click", "Mail", "Contact", {-x, -410},
		&SettingPopUp::Contact_Btn_Click, popup);
	MakeLink(body, "SettingPopUp.Privacy_Btn_Click", "Privacy", "Privacy", {x, -410},
		&SettingPopUp::Privacy_Btn_Click, popup);
}

void SettingPopUp::Awake() {
	SetToggle();
}

void SettingPopUp::OnDestroy() {
	// Leaving the settings gives an interstitial that is already loaded its turn,
	// but no new work starts while the app tears down.
	if (GameManager::IsQuittingGame())
		return;
	if (AdsManager* ads = AdsManager::Inst())
		ads->ShowInterstitialAd("Loaded", nullptr);
}

// A picture that is unset or gone is skipped, so this may run before Build has filled the two
// references.
void SettingPopUp::SetToggle() {
	if (Node* sound = soundImg.Get(); sound && sound->image)
		sound->image->picture = SoundManager::IsSoundOn() ? soundOnSp : soundOffSp;
	if (Node* vibration = vibrationImg.Get(); vibration && vibration->image)
		vibration->image->picture = SoundManager::IsVibrationOn() ? vibrationOnSp : vibrationOffSp;
}

void SettingPopUp::Sound_Btn_Click() {
	// The setting is written first because SetToggle reads it back; the other order would redraw
	// the old state.
	SoundManager::SetIsSoundOn(!SoundManager::IsSoundOn());
	SetToggle();
}

void SettingPopUp::Vibration_Btn_Click() {
	SoundManager::SetIsVibrationOn(!SoundManager::IsVibrationOn());
	SetToggle();
}

void SettingPopUp::Rate_Btn_Click() {
	GameManager::Rate_Link_Open();
}

void SettingPopUp::Share_Btn_Click() {
	Links* links = PlatformLinks();
	if (!links)
		return;
	// Where no share sheet of the platform's own appears (the desktop puts the text on
	// the clipboard), the player is told what became of the text.
	const ShareResult result = links->ShareText(ShareText());
	if (!result.notice.empty())
		ShowToast(result.notice);
}

void SettingPopUp::Contact_Btn_Click() {
	SendEmail();
}

void SettingPopUp::Privacy_Btn_Click() {
	OpenWebPage(Setting(PrivacyField, FallbackPrivacyAddress), "App_Details: the privacy page");
}

void SettingPopUp::Close_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

std::string SettingPopUp::ShareText() {
	const Links* links = PlatformLinks();
	// Without a links service the invitation is still built, with an empty product name.
	const std::string product = links ? links->ProductName() : std::string();
	std::string text = "WHAT 👏 A 👏 GAME!\n" + product +
		" is a highly addictive and mind puzzle game. Download now and organize crowd with me.\n\nAndroid : " +
		GeneralDataManager::AndroidLink();
	// Without a sound store id there is no iPhone page to point to.
	if (const std::string& ios = GeneralDataManager::IOSLink(); !ios.empty())
		text += "\n\nIPhone : " + ios;
	return text;
}

std::string SettingPopUp::MailSubject() {
	const Links* links = PlatformLinks();
	if (!links)
		return " Support V";
	return links->ProductName() + " " + links->PlatformName() + " Support V" + links->Version();
}

std::string SettingPopUp::MailLink() {
	const std::string address = Setting(SupportField, FallbackSupportAddress);
	const std::optional<std::string> recipient = MailRecipient(address);
	if (!recipient) {
		std::cerr << "App_Details: the support address '" << Printable(address)
		          << "' is not a mail address; the contact mail is not opened\n";
		// The empty result tells SendEmail to open nothing.
		return {};
	}
	const std::string body;
	// The recipient is already encoded by MailRecipient; escaping it again would turn a "%" into
	// "%25". The subject is still plain text: "Crowd Desk Support V1.2" becomes
	// "Crowd%20Desk%20Support%20V1.2".
	return "mailto:" + *recipient + "?subject=" + MyEscapeURL(MailSubject()) + "&body=" + MyEscapeURL(body);
}

void SettingPopUp::SendEmail() {
	if (const std::string link = MailLink(); !link.empty())
		Open(link);
}

std::string SettingPopUp::MyEscapeURL(std::string_view x) {
	return EscapeQueryText(x);
}

void SettingPopUp::OpenWebPage(std::string_view address, std::string_view what) {
	if (const std::optional<std::string> link = WebLink(address)) {
		// Opens the link WebLink returned, not the raw address, so that its percent-encoding is
		// kept.
		Open(*link);
		return;
	}
	std::cerr << what << " '" << Printable(address) << "' is not an http or https address; it is not opened\n";
}

}  // namespace quillrow
