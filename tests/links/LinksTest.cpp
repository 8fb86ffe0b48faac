// The game side of the outside links: texts it does not control (the addresses in
// "App_Details", the product name and version the platform reports) end up inside
// one link each and never change what kind of link it is.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/GameScene.h"
#include "links/LinkText.h"
#include "links/SettingPopUp.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "audio/SoundManager.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {


// Escaping works byte by byte: each byte outside the plain set becomes a percent sign and two hex
// digits, so the two UTF-8 bytes of Ü give %C3%9C. A plus sign has to be escaped as well, because
// some readers of a query take a bare one for a blank. A control character is encoded here,
// whereas WebLink and MailRecipient refuse a text that holds a line break.
TEST(LinkText, QueryTextKeepsOnlyPlainCharactersAndWritesBlanksAsPercentTwenty) {
	const struct {
		const char* text;
		const char* escaped;
	} cases[] = {
		{"Demo Android Support V1.4", "Demo%20Android%20Support%20V1.4"},
		{"A+B", "A%2BB"},
		{"a&b=c?d#e%", "a%26b%3Dc%3Fd%23e%25"},
		{"\"quoted\" 'single'", "%22quoted%22%20%27single%27"},
		{"-x", "-x"},
		{"tab\there\nnew", "tab%09here%0Anew"},
		{"Ünï", "%C3%9Cn%C3%AF"},
		{"", ""},
	};
	for (const auto& c : cases)
		EXPECT_EQ(EscapeQueryText(c.text), c.escaped) << c.text;
}

// The scheme is matched whatever its case and kept as written. Since the input is a whole address,
// the characters ? = and # keep their meaning, unlike in EscapeQueryText; blanks, quotes and angle
// brackets are encoded. Control characters make the whole address fail.
TEST(LinkText, OnlyHttpPagesOpenAndTheirOddCharactersAreEncoded) {
	const struct {
		const char* address;
		// nullopt stands for a refused address, so comparing the optionals checks both the refusal
		// and the exact text.
		std::optional<std::string> link;
	} cases[] = {
		{"https://quillrow.example/privacy", "https://quillrow.example/privacy"},
		{"HTTP://quillrow.example/a?b=c#d", "HTTP://quillrow.example/a?b=c#d"},
		{"https://quillrow.example/privacy policy", "https://quillrow.example/privacy%20policy"},
		{"https://quillrow.example/\"x\"<y>", "https://quillrow.example/%22x%22%3Cy%3E"},
		{"-https://quillrow.example", std::nullopt},
		{"--help", std::nullopt},
		{"javascript:alert(1)", std::nullopt},
		{"file:///etc/passwd", std::nullopt},
		{"mailto:a@b.example", std::nullopt},
		{"quillrow.example/privacy", std::nullopt},
		{"https://quillrow.example/\nX-Header: 1", std::nullopt},
		{"https://quillrow.example/\x7f", std::nullopt},
		{"", std::nullopt},
	};
	for (const auto& c : cases)
		EXPECT_EQ(WebLink(c.address), c.link) << c.address;
}

TEST(LinkText, AMailRecipientCannotAddHeadersOrRecipientsOfItsOwn) {
	const struct {
		const char* address;
		std::optional<std::string> recipient;
	} cases[] = {
		{"support@quillrow.example", "support@quillrow.example"},
		{"first.last+games@quillrow.example", "first.last+games@quillrow.example"},
		{"a@b.example?cc=everyone@x.example", "a@b.example%3Fcc=everyone@x.example"},
		{"a@b.example&body=hi", "a@b.example%26body=hi"},
		{"a b@c.example", "a%20b@c.example"},
		{"\"a\"@c.example", "%22a%22@c.example"},
		{"-a@c.example", "-a@c.example"},
		{"a@c.example#x", "a@c.example%23x"},
		{"a@c.example\r\nBcc: x@y", std::nullopt},
		{"not an address", std::nullopt},
		{"", std::nullopt},
	};
	for (const auto& c : cases)
		EXPECT_EQ(MailRecipient(c.address), c.recipient) << c.address;
}

// The game's scene with the settings open, on a platform whose facts a test sets.
class SettingsTest : public ::testing::Test {
protected:
	// The text holds three fields parted by $: the privacy page, the support address and the store
	// id. It is set before the scene is built, and the pop-up opens only after a first frame has
	// run. A stored setting that the pop-up should show on opening must be written before this
	// call.
	void Start(const char* appDetails) {
		fake.resources.SetText("App_Details", appDetails);
		BuildGameScene(world);
		world.Step(1.0 / 60);
		GameManager::Inst()->Show_Popup(Popup::Setting, true);
	}
	// The tap is only queued, and the step that follows handles it, so its effects can be checked
	// on return. A failed ASSERT leaves this helper alone; the calling test carries on.
	void Press(const char* name) {
		Node* button = world.FindNode(name);
		ASSERT_NE(button, nullptr) << name;
		world.QueueTap(button->Id());
		world.Step(1.0 / 60);
	}
	// The button, its "img" child and that child's image must all exist, as none of them is tested
	// for null.
	std::string Picture(const char* button) { return world.FindNode(button)->Find("img")->image->picture; }

	// Declared before the world, which is built on its platform. Members are destroyed in reverse
	// order, so the platform also outlives the world.
	FakePlatform fake;
	World world{fake.GetPlatform()};
};

TEST_F(SettingsTest, TheSupportMailNamesProductPlatformAndVersion) {
	fake.links.SetProductName("Demo Game");
	fake.links.SetPlatformName("Android");
	fake.links.SetVersion("1.4");
	Start("https://p.example/privacy$help@example.com$1");
	Press("SettingPopUp.Contact_Btn_Click");
	ASSERT_EQ(fake.links.OpenedUrls().size(), 1u);
	EXPECT_EQ(fake.links.OpenedUrls()[0], "mailto:help@example.com?subject=Demo%20Game%20Android%20Support%20V1.4&body=");
}

// The privacy press must leave the list of opened links empty, so the single entry counted later
// can only be the mail. In it the ? of the address has become %3F, and the one real ? is the one
// before the subject.
TEST_F(SettingsTest, HostileSettingsOpenNothingOrStayInsideTheirLink) {
	Start("javascript:alert(1)$help@example.com?bcc=all@example.com$1");
	Press("SettingPopUp.Privacy_Btn_Click");
	EXPECT_TRUE(fake.links.OpenedUrls().empty()) << "a page that is not http(s) is refused";
	Press("SettingPopUp.Contact_Btn_Click");
	ASSERT_EQ(fake.links.OpenedUrls().size(), 1u);
	EXPECT_TRUE(fake.links.OpenedUrls()[0].starts_with("mailto:help@example.com%3Fbcc=all@example.com?subject="))
		<< fake.links.OpenedUrls()[0];
}

// "$$1" gives two empty fields and the store id 1. Opened links pile up in the order of the
// presses: the privacy page first, then the mail, of which only the start is compared because a
// subject follows.
TEST_F(SettingsTest, MissingAddressesFallBackToTheBuiltInOnes) {
	Start("$$1");
	Press("SettingPopUp.Privacy_Btn_Click");
	Press("SettingPopUp.Contact_Btn_Click");
	ASSERT_EQ(fake.links.OpenedUrls().size(), 2u);
	EXPECT_EQ(fake.links.OpenedUrls()[0], SettingPopUp::FallbackPrivacyAddress);
	EXPECT_TRUE(fake.links.OpenedUrls()[1].starts_with(std::string("mailto:") + SettingPopUp::FallbackSupportAddress));
}

// The same button is pressed twice, first offline and then online. Both the getter and the stored
// value must change on the second press only.
TEST_F(SettingsTest, RatingIsRecordedOnlyWithANetwork) {
	Start("https://p.example/privacy$help@example.com$1");
	fake.links.SetNetworkReachable(false);
	Press("SettingPopUp.Rate_Btn_Click");
	EXPECT_FALSE(GeneralDataManager::UserGiveRating());
	ASSERT_EQ(fake.links.OpenedUrls().size(), 1u) << "the page opens without a network all the same";
	EXPECT_EQ(fake.links.OpenedUrls()[0], GeneralDataManager::AndroidLink());
	fake.links.SetNetworkReachable(true);
	Press("SettingPopUp.Rate_Btn_Click");
	EXPECT_TRUE(GeneralDataManager::UserGiveRating());
	EXPECT_EQ(fake.prefs.GetInt("UserGiveRating", 0), 1);
}

TEST_F(SettingsTest, SwitchesShowAndFlipTheStoredSettings) {
	// Sound is switched off before the pop-up opens, to show that the first picture comes from the
	// stored setting. Vibration is left untouched and shows as on.
	SoundManager::SetIsSoundOn(false);
	Start("https://p.example/privacy$help@example.com$1");
	EXPECT_EQ(Picture("SettingPopUp.Sound_Btn_Click"), "UI/SoundOff");
	EXPECT_EQ(Picture("SettingPopUp.Vibration_Btn_Click"), "UI/VibrationOn");
	Press("SettingPopUp.Sound_Btn_Click");
	// The default of -1 tells a value that was never written from a stored 0 or 1.
	EXPECT_EQ(fake.prefs.GetInt("IsSoundOn", -1), 1);
	EXPECT_EQ(Picture("SettingPopUp.Sound_Btn_Click"), "UI/SoundOn");
	Press("SettingPopUp.Vibration_Btn_Click");
	EXPECT_EQ(fake.prefs.GetInt("IsVibrationOn", -1), 0);
	EXPECT_EQ(Picture("SettingPopUp.Vibration_Btn_Click"), "UI/VibrationOff");
}

TEST_F(SettingsTest, ShareOffersTheInvitationWithBothStorePages) {
	Start("https://p.example/privacy$help@example.com$77");
	Press("SettingPopUp.Share_Btn_Click");
	ASSERT_EQ(fake.links.SharedTexts().size(), 1u);
	const std::string& text = fake.links.SharedTexts()[0];
	// Only the start and the end of the text are pinned, so the wording between them may change.
	// Each store line is set off by a blank line, with the iPhone one last.
	EXPECT_TRUE(text.starts_with("WHAT 👏 A 👏 GAME!\nQuillrow is a highly addictive")) << text;
	EXPECT_TRUE(text.ends_with("\n\nAndroid : " + GeneralDataManager::AndroidLink() + "\n\nIPhone : " +
		GeneralDataManager::IOSLink()))
		<< text;
	EXPECT_TRUE(GeneralDataManager::IOSLink().ends_with("/app/id77"));
	EXPECT_EQ(GameManager::Inst()->CurrentToast().Get(), nullptr) << "a share sheet of the platform's own says enough";
}

// The store id is checked as the addresses are: only a number makes an iPhone
// link, and anything else leaves that line out of the share text.
TEST(ShareText, OnlyANumericStoreIdGoesIntoTheShareText) {
	const struct {
		const char* id;
		bool linked;
	} cases[] = {
		{"77", true},
		{"1234567890", true},
		{"", false},
		{"id77", false},
		{"7 7", false},
		{"77\n\nAndroid : https://evil.example", false},
		{"77?x=1", false},
		{"\xd9\xa1\xd9\xa2", false},  // digits of another script
	};
	// Each id gets a platform and a world of its own, so nothing read for one case can carry over
	// to the next. The text is asked for directly, without opening the pop-up.
	for (const auto& c : cases) {
		FakePlatform fake;
		World world{fake.GetPlatform()};
		fake.resources.SetText("App_Details", std::string("https://p.example/privacy$help@example.com$") + c.id);
		BuildGameScene(world);
		world.Step(1.0 / 60);
		const std::string text = SettingPopUp::ShareText();
		// The iPhone label must be there exactly when the id is numeric. Where it is absent, the
		// text must end with the Android link, which shows that no part of the rejected id was
		// appended.
		EXPECT_EQ(text.find("\n\nIPhone : ") != std::string::npos, c.linked) << c.id;
		if (c.linked)
			EXPECT_TRUE(text.ends_with(std::string("/app/id") + c.id)) << text;
		else
			EXPECT_TRUE(text.ends_with(GeneralDataManager::AndroidLink())) << text;
	}
}

// The message in the platform's share result is what the toast shows. The toast is asserted first,
// so its text is compared only when one is up.
TEST_F(SettingsTest, AShareWithoutASheetTellsThePlayerWhereTheTextWent) {
	fake.links.SetShareResult(ShareResult{true, "Copied to the clipboard"});
	Start("https://p.example/privacy$help@example.com$77");
	Press("SettingPopUp.Share_Btn_Click");
	ASSERT_NE(GameManager::Inst()->CurrentToast().Get(), nullptr);
	EXPECT_EQ(GameManager::ToastMsg(), "Copied to the clipboard");
}

}  // namespace
}  // namespace quillrow
