// Stored progress: every key's default and accessor, the owned-theme list across
// starts and saves (also when its stored text is damaged), the store links, the
// level counters and their wrap, coins and the level loading.

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "boosters/GamePlayUI.h"
#include "level/LevelFile.h"
#include "platform/fake/FakePlatform.h"
#include "platform/TimeText.h"
#include "progress/CoinPanel.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Dereferences the parse result unchecked, so the text must be a valid time written like
// "2026-06-01T10:00:00".
LocalTime At(const char* text) { return *ParseLocalTime(text); }

// The accessors under test are static and work as soon as a World exists on the fake platform.
// Tests that need the stored theme list loaded also start a holder, after seeding the store.
class GeneralDataManagerTest : public ::testing::Test {
protected:
	// The holder as the first scene makes it: its start loads the stored data.
	void StartHolder() { world.CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>(); }

	std::string Stored(const char* key) const { return fake.prefs.GetString(key); }

	// Declared before the world, which takes its platform from it, and so destroyed after it.
	FakePlatform fake;
	World world{fake.GetPlatform()};
};

// No holder is started here: the defaults must come from the accessors themselves. Flags are cast
// to int so that one table can hold every case.
TEST_F(GeneralDataManagerTest, FreshInstallReadsEveryDefaultWithoutWriting) {
	struct Case {
		const char* name;
		std::function<int()> read;
		int expected;
	};
	const std::vector<Case> cases = {
		{"CurrentLevel", [] { return GeneralDataManager::CurrentLevel(); }, 1},
		{"LoadingLevel", [] { return GeneralDataManager::LoadingLevel(); }, 1},
		{"IsPlayingMirror", [] { return int(GeneralDataManager::IsPlayingMirror()); }, 1},
		{"CoinCount", [] { return GeneralDataManager::CoinCount(); }, 200},
		{"CurrentTheme", [] { return GeneralDataManager::CurrentTheme(); }, 0},
		{"LastRewardDay", [] { return GeneralDataManager::LastRewardDay(); }, 0},
		{"UserGiveRating", [] { return int(GeneralDataManager::UserGiveRating()); }, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.read(), c.expected) << c.name;
	EXPECT_TRUE(fake.prefs.Writes().empty());
	EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::Home) << "must not start as Launch";
	EXPECT_FALSE(GeneralDataManager::ActivePopUpObj());
	EXPECT_EQ(GeneralDataManager::CurrentLevelData(), nullptr);
}

// A flag is compared with 1, not with zero: a stored 2 or -1 reads as false.
TEST_F(GeneralDataManagerTest, FlagsAreTrueExactlyWhenTheStoredValueIsOne) {
	for (const auto& [stored, expected] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
		fake.prefs.SetInt("IsPlayingMirror", stored);
		fake.prefs.SetInt("UserGiveRating", stored);
		EXPECT_EQ(GeneralDataManager::IsPlayingMirror(), expected) << stored;
		EXPECT_EQ(GeneralDataManager::UserGiveRating(), expected) << stored;
	}
	GeneralDataManager::SetIsPlayingMirror(true);
	GeneralDataManager::SetUserGiveRating(false);
	// The fallback of -5 is neither 0 nor 1, so a flag that was not written cannot pass for one
	// that was.
	EXPECT_EQ(fake.prefs.GetInt("IsPlayingMirror", -5), 1);
	EXPECT_EQ(fake.prefs.GetInt("UserGiveRating", -5), 0);
}

// 1 June 2026 is day 152: the five months before it have 31 + 28 + 31 + 30 + 31 = 151 days, plus
// one.
TEST_F(GeneralDataManagerTest, FirstStartOwnsTheDefaultThemeAndSkipsTodaysReward) {
	fake.clock.SetNow(At("2026-06-01T10:00:00"));
	StartHolder();
	EXPECT_THAT(GeneralDataManager::PurchaseTheme(), ElementsAre(0));
	EXPECT_EQ(GeneralDataManager::LastRewardDay(), 152);
	// Only the reward day is written: the coins read 200 without being stored.
	ASSERT_EQ(fake.prefs.Writes().size(), 1u);
	EXPECT_EQ(fake.prefs.Writes()[0].key, "LastRewardDay");
	EXPECT_EQ(GeneralDataManager::CoinCount(), 200);
	EXPECT_FALSE(fake.prefs.HasKey("PurchaseTheme")) << "the list is written on pause or quit, not at start";
}

TEST_F(GeneralDataManagerTest, SecondStartRestoresTheOwnedThemesInOrder) {
	fake.prefs.SetString("PurchaseTheme", "[0,4]");
	fake.prefs.SetInt("LastRewardDay", 17);
	// Seeding the store is recorded as writes too. Clearing them here makes the empty check below
	// cover the start alone.
	fake.prefs.ClearWrites();
	StartHolder();
	EXPECT_THAT(GeneralDataManager::PurchaseTheme(), ElementsAre(0, 4));
	EXPECT_EQ(GeneralDataManager::LastRewardDay(), 17);
	EXPECT_TRUE(fake.prefs.Writes().empty());
}

// A stored list is read as the set of real themes it names, in the order of
// purchase, always with the default theme; a repaired list is reported, and its
// old text is kept aside when the repaired one is saved.
TEST(GeneralDataManagerThemes, AStoredListReadsAsTheValidThemesItNamesWithThemeZero) {
	// Theme 0 is put in front only when it is absent: "[2,4]" becomes 0, 2, 4, while
	// "[5,4,3,2,1,0]" stays as it is. Later duplicates and numbers outside 0 to 5 are dropped, so
	// "[0,9,-1,2]" leaves 0, 2. Each such change counts as a repair.
	const struct {
		const char* stored;
		std::vector<int> owned;
		bool repaired;
	} cases[] = {
		{"[0,4]", {0, 4}, false},
		{"[5,4,3,2,1,0]", {5, 4, 3, 2, 1, 0}, false},
		{"[0,0,0,0,0,0]", {0}, true},
		{"[]", {0}, true},
		{"[2,4]", {0, 2, 4}, true},
		{"[0,3,3,1]", {0, 3, 1}, true},
		{"[0,9,-1,2]", {0, 2}, true},
	};
	for (const auto& c : cases) {
		// A new platform for each case, so a "PurchaseThemeDamaged" key left by one case cannot
		// show up in the next.
		FakePlatform fake;
		fake.prefs.SetString("PurchaseTheme", c.stored);
		World world(fake.GetPlatform());
		::testing::internal::CaptureStderr();
		world.CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>();
		const std::string err = ::testing::internal::GetCapturedStderr();
		EXPECT_EQ(GeneralDataManager::PurchaseTheme(), c.owned) << c.stored;
		// Checked both ways: a repaired list must be reported, and a sound one must not be.
		EXPECT_EQ(err.find("PurchaseTheme: the stored list") != std::string::npos, c.repaired) << c.stored << ": " << err;
		// The pause is what saves the list, and with it the old text of a repaired one.
		GeneralDataManager::OnAppPause();
		EXPECT_EQ(fake.prefs.GetString("PurchaseTheme"), nlohmann::json(c.owned).dump()) << c.stored;
		EXPECT_EQ(fake.prefs.HasKey("PurchaseThemeDamaged"), c.repaired) << c.stored;
		if (c.repaired) {
			EXPECT_EQ(fake.prefs.GetString("PurchaseThemeDamaged"), c.stored);
		}
	}
}

// Themes run from 0 to 5, so 5 is kept and 6, -1 and the largest int all read as 0.
TEST(GeneralDataManagerThemes, AStoredCurrentThemeOutsideTheSixReadsAsTheDefault) {
	const struct {
		int stored;
		int read;
	} cases[] = {{0, 0}, {5, 5}, {6, 0}, {-1, 0}, {2147483647, 0}};
	for (const auto& c : cases) {
		FakePlatform fake;
		fake.prefs.SetInt("CurrentTheme", c.stored);
		World world(fake.GetPlatform());
		EXPECT_EQ(GeneralDataManager::CurrentTheme(), c.read) << c.stored;
	}
}

TEST_F(GeneralDataManagerTest, PauseWritesTheListAsCompactJsonEvenWhenUnchanged) {
	fake.prefs.SetString("PurchaseTheme", "[0, 3, 1]");
	StartHolder();
	fake.prefs.ClearWrites();
	GeneralDataManager::OnAppPause();
	// The list is written out again from memory, so the spaces of the stored "[0, 3, 1]" are gone.
	// It must be the one write a pause makes here.
	EXPECT_THAT(fake.prefs.Writes(), ElementsAre(FakePrefs::Write{"PurchaseTheme", std::string("[0,3,1]")}));
	// The accessor hands out the list itself, not a copy, so adding to it changes what the next
	// pause writes.
	GeneralDataManager::PurchaseTheme().push_back(5);
	GeneralDataManager::OnAppPause();
	EXPECT_EQ(Stored("PurchaseTheme"), "[0,3,1,5]");
}

// Records whether the app was already marked as quitting when each text was written.
class QuitOrderPrefs final : public Prefs {
public:
	explicit QuitOrderPrefs(Prefs& inner) : _inner(inner) {}
	int GetInt(std::string_view key, int defaultValue) const override { return _inner.GetInt(key, defaultValue); }
	void SetInt(std::string_view key, int value) override { _inner.SetInt(key, value); }
	std::string GetString(std::string_view key) const override { return _inner.GetString(key); }
	// The flag is sampled before the write is passed on. Text writes alone are recorded, so the
	// reward day, an int stored at a first start, adds no entry.
	void SetString(std::string_view key, std::string_view value) override {
		quittingAtWrite.push_back(GameManager::IsQuittingGame());
		_inner.SetString(key, value);
	}
	bool HasKey(std::string_view key) const override { return _inner.HasKey(key); }
	std::vector<std::pair<std::string, PrefValue>> All() const override { return _inner.All(); }
	void BeginStep() override { _inner.BeginStep(); }
	void EndStep() override { _inner.EndStep(); }
	bool IsSaving() const override { return _inner.IsSaving(); }
	void Tidy() override { _inner.Tidy(); }
	std::vector<bool> quittingAtWrite;

private:
	// Borrowed, not owned: the wrapped store must outlive this object.
	Prefs& _inner;
};

TEST(GeneralDataManagerQuit, QuittingIsMarkedBeforeTheListIsWritten) {
	FakePlatform fake;
	QuitOrderPrefs prefs(fake.prefs);
	Platform platform = fake.GetPlatform();
	// The platform is a local copy, and its store has to be swapped before the world is built from
	// it.
	platform.prefs = &prefs;
	World world(platform);
	world.CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>();
	// Without this check, a flag left set earlier would make the recorded true meaningless.
	EXPECT_FALSE(GameManager::IsQuittingGame());
	GeneralDataManager::OnAppQuit();
	// Exactly one text is written on quitting, and the flag was already set by then.
	EXPECT_THAT(prefs.quittingAtWrite, ElementsAre(true));
	EXPECT_EQ(fake.prefs.GetString("PurchaseTheme"), "[0]");
}

TEST_F(GeneralDataManagerTest, PauseOrQuitBeforeTheHolderStartsLeavesTheStoredThemesAlone) {
	// Regression: an early pause wrote the empty list in memory as "[]", so the next
	// start found no owned theme at all, not even the default one.
	fake.prefs.SetString("PurchaseTheme", "[0,4]");
	fake.prefs.ClearWrites();
	// Until a holder has loaded the list, pause and quit must write nothing, since the list in
	// memory does not yet reflect the stored one.
	GeneralDataManager::OnAppPause();
	GeneralDataManager::OnAppQuit();
	EXPECT_TRUE(fake.prefs.Writes().empty());
	StartHolder();
	EXPECT_THAT(GeneralDataManager::PurchaseTheme(), ElementsAre(0, 4));
}

// Each setter must make exactly one write, to its own key. The value goes up by one per case, from
// 1 to 5, so no two keys share a value that could hide a mix-up. For the loading level, this also
// shows that a value without a wrap leaves the mirror flag unwritten.
TEST_F(GeneralDataManagerTest, IntegerPropertiesWriteTheirOwnKeys) {
	struct Case {
		const char* key;
		void (*write)(int);
		int (*read)();
	};
	const std::vector<Case> cases = {
		{"CurrentLevel", GeneralDataManager::SetCurrentLevel, GeneralDataManager::CurrentLevel},
		{"LoadingLevel", GeneralDataManager::SetLoadingLevel, GeneralDataManager::LoadingLevel},
		{"CoinCount", GeneralDataManager::SetCoinCount, GeneralDataManager::CoinCount},
		{"CurrentTheme", GeneralDataManager::SetCurrentTheme, GeneralDataManager::CurrentTheme},
		{"LastRewardDay", GeneralDataManager::SetLastRewardDay, GeneralDataManager::LastRewardDay},
	};
	int value = 0;  // small values, sound for every key (the theme reads back only as 0 to 5)
	for (const Case& c : cases) {
		++value;
		fake.prefs.ClearWrites();
		c.write(value);
		EXPECT_THAT(fake.prefs.Writes(), ElementsAre(FakePrefs::Write{c.key, value})) << c.key;
		EXPECT_EQ(c.read(), value) << c.key;
	}
}

// The texts cover cut-off JSON, a root that is not a list, entries that are not whole numbers,
// numbers too large for an int (2147483648 is one past its top), deep nesting and unprintable
// bytes. Unlike a list with a few wrong entries, which keeps its good ones, each of these falls
// back to theme 0 alone: "[0,3" does not keep the 3.
TEST_F(GeneralDataManagerTest, DamagedThemeListFallsBackButKeepsTheStoredTextUntilASave) {
	const std::vector<std::string> damaged = {"[0,3", "{\"a\":1}", "[0,\"3\"]", "[1.5]", "3", "[99999999999]", "",
		"[0,1e400]", "[-1e400]", "[1e30]", "[9007199254740993]", "[2147483648]", "[18446744073709551615]",
		std::string(100, '[') + std::string(100, ']'), "[0,\"\x01\xff\"]"};
	for (const std::string& text : damaged) {
		// A separate platform and world for each text. The fixture's own world is still alive, so
		// the checks below rely on the static accessors answering for the world made last.
		FakePlatform platform;
		platform.prefs.SetString("PurchaseTheme", text);
		platform.prefs.SetInt("LastRewardDay", 40);
		platform.prefs.ClearWrites();
		World w(platform.GetPlatform());
		::testing::internal::CaptureStderr();
		w.CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>();
		const std::string err = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, HasSubstr("PurchaseTheme")) << text;
		// One line of plain text, whatever bytes the store held.
		const std::size_t line = err.find("PurchaseTheme:");
		ASSERT_NE(line, std::string::npos) << err;
		// Cuts the message from its key to the end of the line. If no newline follows, the length
		// comes out larger than the text and substr takes all that is left.
		const std::string said = err.substr(line, err.find('\n', line) - line);
		// Printable ASCII only. A byte such as 0xff fails whether char is signed (-1, below 0x20)
		// or unsigned (255, above 0x7e).
		EXPECT_TRUE(std::all_of(said.begin(), said.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) << said;
		EXPECT_THAT(GeneralDataManager::PurchaseTheme(), ElementsAre(0)) << text;
		// Not taken for a first start, and nothing overwritten while loading.
		EXPECT_TRUE(platform.prefs.Writes().empty()) << text;
		EXPECT_EQ(platform.prefs.GetString("PurchaseTheme"), text);

		GeneralDataManager::OnAppPause();
		EXPECT_EQ(platform.prefs.GetString("PurchaseTheme"), "[0]") << text;
		EXPECT_EQ(platform.prefs.GetString("PurchaseThemeDamaged"), text) << "the old text is kept aside";
		// By now the stored list is the repaired "[0]". Copying it aside on this second pause
		// would replace the player's original text.
		GeneralDataManager::OnAppPause();
		EXPECT_EQ(platform.prefs.GetString("PurchaseThemeDamaged"), text) << "kept once, not replaced later";
	}
}

// The index in the message counts from zero, so [2] is the third entry. 1e400 is beyond the range
// of a double, which ends near 1.8e308.
TEST_F(GeneralDataManagerTest, ThemeListMessageNamesTheEntry) {
	fake.prefs.SetString("PurchaseTheme", "[0,3,1e400]");
	::testing::internal::CaptureStderr();
	world.CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>();
	EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("[2]: number too large to read (1e400)"));
}

TEST_F(GeneralDataManagerTest, ThemeListReadsANegativeZeroAsTheDefaultTheme) {
	fake.prefs.SetString("PurchaseTheme", "[-0,4]");
	world.CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>();
	EXPECT_THAT(GeneralDataManager::PurchaseTheme(), ElementsAre(0, 4));
}

TEST_F(GeneralDataManagerTest, StoreLinksAreCompletedAtStart) {
	struct Case {
		const char* details;  // nullptr: the resource is missing
		const char* iosEnding;  // nullptr: no iOS link (the id is missing or not a number)
		std::vector<std::string> fields;
		bool complains;
	};
	// The text is split at each "$", and an empty field between two of them is kept. A trailing
	// newline is dropped, fields after the third are kept, and missing ones are filled up to three
	// with empty text. The third must be all digits to give an iOS link: "id42" and "42\nX: y" are
	// refused and reported, but still appear among the fields.
	const std::vector<Case> cases = {
		{"https://p.example/privacy$help@example.com$1234567", "/app/id1234567",
			{"https://p.example/privacy", "help@example.com", "1234567"}, false},
		{"p$s$42\n", "/app/id42", {"p", "s", "42"}, false},
		{"p$s$42$extra", "/app/id42", {"p", "s", "42", "extra"}, false},
		{"p$$42", "/app/id42", {"p", "", "42"}, false},
		{"p$s", nullptr, {"p", "s", ""}, true},
		{nullptr, nullptr, {"", "", ""}, true},
		{"p$s$42\nX: y", nullptr, {"p", "s", "42\nX: y"}, true},
		{"p$s$id42", nullptr, {"p", "s", "id42"}, true},
	};
	for (const Case& c : cases) {
		FakePlatform platform;
		platform.links.SetPackageId("com.example.boats");
		// With no text set, the resource is missing, which must end in the same empty iOS link as
		// a bad id.
		if (c.details)
			platform.resources.SetText("App_Details", c.details);
		World w(platform.GetPlatform());
		::testing::internal::CaptureStderr();
		w.CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>();
		const std::string err = ::testing::internal::GetCapturedStderr();
		if (c.iosEnding)
			EXPECT_TRUE(GeneralDataManager::IOSLink().ends_with(c.iosEnding)) << GeneralDataManager::IOSLink();
		else
			EXPECT_EQ(GeneralDataManager::IOSLink(), "") << (c.details ? c.details : "(missing)");
		// The Android link is built from the package id, so it must be complete even when the
		// details are missing or damaged.
		EXPECT_TRUE(GeneralDataManager::AndroidLink().ends_with("/store/apps/details?id=com.example.boats"))
			<< GeneralDataManager::AndroidLink();
		EXPECT_EQ(GeneralDataManager::AppDetails(), c.fields) << (c.details ? c.details : "(missing)");
		// A complaint must name the resource when the id cannot be used, and there must be none
		// when it can.
		EXPECT_EQ(err.find("App_Details") != std::string::npos, c.complains) << err;
	}
}

TEST_F(GeneralDataManagerTest, LoadingLevelWrapsAfterTheLastFileAndFlipsTheLayout) {
	struct Case {
		bool mirrorBefore;
		int value;
		int stored;
		bool mirrorAfter;
	};
	// 458 is the last level stored as given. Anything above goes to 100, however far above:
	// 1000000 is not reduced by a remainder. The wrap flips the mirror flag rather than setting
	// it, so true becomes false and false becomes true.
	const std::vector<Case> cases = {
		{true, 457, 457, true},
		{true, 458, 458, true},
		{true, 459, 100, false},
		{false, 459, 100, true},
		{true, 1000000, 100, false},
		{true, 1, 1, true},
	};
	for (const Case& c : cases) {
		// Set before the level, because storing a level past the end flips whatever flag is there.
		GeneralDataManager::SetIsPlayingMirror(c.mirrorBefore);
		GeneralDataManager::SetLoadingLevel(c.value);
		EXPECT_EQ(GeneralDataManager::LoadingLevel(), c.stored) << c.value;
		EXPECT_EQ(GeneralDataManager::IsPlayingMirror(), c.mirrorAfter) << c.value;
	}
}

TEST_F(GeneralDataManagerTest, UpdateCoinsRefreshesThePanelAndOnTheBoardTheControls) {
	Node& panelNode = world.CreateNode("coinPanel");
	Node& coinText = world.CreateNode("coinTxt", &panelNode);
	coinText.text = UiText{};
	// The panel and the board controls are wired by hand to bare text nodes, just enough for a
	// refresh to show up in their text.
	panelNode.AddComponent<CoinPanel>().coinTxt = Ref<Node>(&coinText);
	Node& uiNode = world.CreateNode("gamePlayUI");
	Node& levelText = world.CreateNode("levelNum", &uiNode);
	levelText.text = UiText{};
	uiNode.AddComponent<GamePlayUI>().levelNum = Ref<Node>(&levelText);
	GeneralDataManager::SetCurrentLevel(7);

	for (const auto& [screen, controlsRefreshed] :
		std::vector<std::pair<Screens, bool>>{{Screens::Home, false}, {Screens::GamePlay, true}}) {
		// The balance is put back to 200 in each pass, so spending 200 ends at exactly 0 both
		// times.
		fake.prefs.SetInt("CoinCount", 200);
		// A marker the controls would overwrite with "LEVEL 7". If it survives, they were not
		// refreshed.
		levelText.text->text = "stale";
		GeneralDataManager::ActiveScreen() = screen;
		GeneralDataManager::UpdateCoins(-200);
		EXPECT_EQ(fake.prefs.GetInt("CoinCount", -1), 0);
		EXPECT_EQ(coinText.text->text, "0");
		EXPECT_EQ(levelText.text->text, controlsRefreshed ? "LEVEL 7" : "stale");
	}
}

// The argument is a change, not a new balance. A fresh store reads 200, and 200 - 500 = -300 is
// held at 0. INT_MAX - 5 + 100 does not fit an int, and signed overflow is undefined in C++, so
// the sum must be limited before it is stored.
TEST_F(GeneralDataManagerTest, UpdateCoinsStopsAtZeroAndAtTheTopInsteadOfWrapping) {
	GeneralDataManager::UpdateCoins(-500);
	EXPECT_EQ(GeneralDataManager::CoinCount(), 0) << "a spend that was not covered leaves no debt";
	fake.prefs.SetInt("CoinCount", INT_MAX - 5);
	GeneralDataManager::UpdateCoins(100);
	EXPECT_EQ(GeneralDataManager::CoinCount(), INT_MAX);
}

// The stored date is optional: it comes back empty both when the key is missing and when its text
// is in another format, so a caller must test it before use.
TEST_F(GeneralDataManagerTest, RateDateIsWrittenAndReadWithOneFormat) {
	EXPECT_FALSE(GeneralDataManager::StoredLastRateShowDate());
	GeneralDataManager::SetLastRateShowDate(At("2026-02-28T23:59:58"));
	EXPECT_EQ(Stored("LastRateShowDate"), "2026-02-28T23:59:58");
	EXPECT_EQ(GeneralDataManager::LastRateShowDate(), At("2026-02-28T23:59:58"));
	fake.prefs.SetString("LastRateShowDate", "28/02/2026 23:59");
	EXPECT_FALSE(GeneralDataManager::StoredLastRateShowDate()) << "a foreign text is not a date";
}

TEST(GeneralDataManagerDays, DayOfYearCountsFromTheFirstOfJanuary) {
	// Days count from 1, not 0. 2028 is a leap year: 1 March is 31 + 29 + 1 = 61, and the year
	// ends on day 366 instead of 365.
	const std::vector<std::pair<const char*, int>> cases = {
		{"2026-01-01T00:00:00", 1},
		{"2026-06-01T10:00:00", 152},
		{"2026-12-31T23:59:59", 365},
		{"2028-12-31T12:00:00", 366},
		{"2028-03-01T00:00:00", 61},
	};
	for (const auto& [text, day] : cases)
		EXPECT_EQ(GeneralDataManager::DayOfYear(At(text)), day) << text;
}

TEST_F(GeneralDataManagerTest, LoadLevelReadsTheFileNamedByTheCounter) {
	LevelInfo level;
	level.gridY = 1;
	CellMatrixClass row;
	row.cellArray.push_back(PassengerClass{{ColorClass{2}}, false, false});
	level.cellMatrix = {row};
	level.newCellMatrix = {row};
	level.busConfigs = {BusConfiguration{2, 3, 0}};
	// The text comes from the game's own level writer, so the fixture follows the file format if
	// that changes.
	fake.resources.SetText("LevelInfo/Level_12", WriteLevel(level));
	GeneralDataManager::SetLoadingLevel(12);

	ASSERT_TRUE(GeneralDataManager::LoadLevel());
	// Stops the test here if no level was loaded, because the next check reads through the
	// pointer.
	ASSERT_NE(GeneralDataManager::CurrentLevelData(), nullptr);
	EXPECT_EQ(GeneralDataManager::CurrentLevelData()->busConfigs.at(0).color, 2);
	EXPECT_EQ(fake.resources.TextRequests().back(), "LevelInfo/Level_12");
}

TEST_F(GeneralDataManagerTest, LoadLevelFailureSaysWhyShowsErrorAndLeavesNoLevel) {
	Node& managerNode = world.CreateNode("GameManager");
	managerNode.AddComponent<GameManager>();
	fake.resources.SetText("LevelInfo/Level_1", "{\"gridX\": 7}");
	// Starts with a level in place, so the null check in the first pass shows that a failed load
	// clears it rather than leaving the old one to be played.
	GeneralDataManager::CurrentLevelData() = std::make_shared<const LevelInfo>();
	// Level_1 exists but holds just one field, and Level_2 was not set at all. Both must fail in
	// the same way: a message naming the file, no level, and the "Error" toast.
	for (const int file : {1, 2}) {  // damaged, then missing
		GeneralDataManager::SetLoadingLevel(file);
		::testing::internal::CaptureStderr();
		EXPECT_FALSE(GeneralDataManager::LoadLevel());
		const std::string err = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, HasSubstr("Level_" + std::to_string(file)));
		EXPECT_EQ(GeneralDataManager::CurrentLevelData(), nullptr);
		EXPECT_EQ(GameManager::ToastMsg(), "Error");
	}
	// The counter still holds the 2 set in the last pass: a failed load neither resets it nor
	// moves on to another level.
	EXPECT_EQ(GeneralDataManager::LoadingLevel(), 2) << "nothing stored changes";
}

}  // namespace
}  // namespace quillrow
