#include "progress/GeneralDataManager.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <iostream>

#include <nlohmann/json.hpp>

#include "boosters/GamePlayUI.h"
#include "engine/JsonRead.h"
#include "facts/GameFacts.h"
#include "facts/Toast.h"
#include "level/LevelFile.h"
#include "platform/TimeText.h"
#include "platform/links.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "progress/CoinPanel.h"

namespace quillrow {
namespace {

// The two store pages. Only their endings are fixed by the stores; the package id
// and the iOS store id complete them at start.
constexpr const char* AndroidStoreBase = "https://play.google.com/store/apps/details?id=";
constexpr const char* IOSStoreBase = "itms-apps://itunes.apple.com/app/id";

// The owned-theme list, and where a damaged copy of it is kept when a save replaces it.
constexpr const char* PurchaseThemeKey = "PurchaseTheme";
constexpr const char* DamagedThemesKey = "PurchaseThemeDamaged";

// The fields of "App_Details", in order.
constexpr size_t AppDetailsFieldCount = 3;
constexpr size_t IOSStoreIdField = 2;

// The holder's app-wide state, kept per World (never in static fields) so every test starts clean.
struct DataState {
	std::shared_ptr<const LevelInfo> CurrentLevelData;
	std::vector<int> PurchaseTheme;
	std::vector<GeneralDataManager::Popup> OpenedPopups;
	Ref<Node> ActivePopUpObj;
	Ref<Node> ActiveScreenObj;
	GeneralDataManager::Screens ActiveScreen = GeneralDataManager::Screens::Home;
	std::string AndroidLink = AndroidStoreBase;
	std::string IOSLink = IOSStoreBase;
	std::vector<std::string> AppDetails = std::vector<std::string>(AppDetailsFieldCount);
	bool IsQuittingGame = false;
	// The stored "PurchaseTheme" text that could not be read at start. It stays in the
	// store untouched until a save writes a valid list; that save first keeps a copy
	// of it under DamagedThemesKey, so the player's purchases can still be recovered.
	std::optional<std::string> DamagedPurchaseTheme;
	// The highest level file on hand: the catalogue's, unless a test folder of level
	// files numbered past it stands in for the catalogue.
	int HighestLevelFile = GeneralDataManager::TotalLevel;
	// Set once the holder has loaded the list. Until then the list in memory is not
	// the player's (it is empty), and a save would replace their themes with nothing.
	bool PurchaseThemeLoaded = false;
};

DataState& State() { return World::Running().Storage<DataState>(); }

// The store, or null in a World made without one (engine tests): reads then give
// the defaults and writes are dropped.
Prefs* Store() {
	if (!World::HasRunning())
		return nullptr;
	return World::Running().GetPlatform().prefs;
}

int ReadInt(std::string_view key, int fallback) {
	const Prefs* prefs = Store();
	return prefs ? prefs->GetInt(key, fallback) : fallback;
}

void WriteInt(std::string_view key, int value) {
	if (Prefs* prefs = Store())
		prefs->SetInt(key, value);
}

bool ReadFlag(std::string_view key, bool fallback) { return ReadInt(key, fallback ? 1 : 0) == 1; }
void WriteFlag(std::string_view key, bool value) { WriteInt(key, value ? 1 : 0); }

LocalTime Now() {
	const Clock* clock = World::HasRunning() ? World::Running().GetPlatform().clock : nullptr;
	// The game reads time only through the platform; a World made without a clock
	// (a test of something else) sees the start of the epoch.
	return clock ? clock->Now() : LocalTime{};
}

// Splits on '$', keeping empty fields; surrounding blanks and line ends (a file
// saved by an editor ends in a newline) are not part of a field.
std::vector<std::string> SplitDetails(const std::string& text) {
	std::vector<std::string> fields;
	size_t start = 0;
	while (true) {
		const size_t end = text.find('$', start);
		std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
		const size_t first = field.find_first_not_of(" \t\r\n");
		const size_t last = field.find_last_not_of(" \t\r\n");
		fields.push_back(first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
	return fields;
}

// The owned-theme list from its stored JSON text, or nothing when the text is not
// a JSON array of integers.
std::optional<std::vector<int>> ParseThemeList(const std::string& text, std::string& why) {
	const JsonRead read = ReadJson(text);
	if (!read.Ok()) {
		why = read.error;
		return std::nullopt;
	}
	const nlohmann::json& parsed = read.value;
	if (!parsed.is_array()) {
		why = "not a JSON array";
		return std::nullopt;
	}
	std::vector<int> list;
	for (size_t i = 0; i < parsed.size(); ++i) {
		int theme = 0;
		std::string fault;
		if (!ReadJsonInt(parsed[i], theme, fault)) {
			why = "[" + std::to_string(i) + "]: " + fault + ", not a theme number";
			return std::nullopt;
		}
		list.push_back(theme);
	}
	return list;
}

void LoadAppDetails() {
	DataState& state = State();
	Resources* resources = World::Running().GetPlatform().resources;
	const LoadedText loaded = resources ? resources->LoadText("App_Details") : LoadedText{{}, "App_Details: no resources"};
	std::vector<std::string> fields;
	if (!loaded.Ok()) {
		std::cerr << loaded.error << "; the store, privacy and support links lack their addresses\n";
	} else {
		fields = SplitDetails(loaded.text);
		if (fields.size() < AppDetailsFieldCount)
			std::cerr << "App_Details: " << fields.size() << " field(s) where 3 are expected (privacy address"
			          << "$support mail$iOS store id); the missing ones are left empty\n";
	}
	fields.resize(std::max(fields.size(), AppDetailsFieldCount));
	state.AppDetails = fields;
	// The store id goes into a link and the share text, so it is checked as the
	// other two fields are: an App Store id is a number. Anything else (a missing
	// id, one with letters, blanks or control characters) gives no iPhone link.
	const std::string& id = fields[IOSStoreIdField];
	const bool isNumber = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
	if (!isNumber && !id.empty()) {
		std::string shown = id;
		for (char& c : shown)
			if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
				c = '?';
		std::cerr << "App_Details: the iOS store id '" << shown
		          << "' is not a number; the share text leaves the iPhone link out\n";
	}
	state.IOSLink = isNumber ? std::string(IOSStoreBase) + id : std::string();
}

void LoadStoredData() {
	DataState& state = State();
	state.PurchaseThemeLoaded = true;
	Prefs* prefs = Store();
	if (prefs && prefs->HasKey(PurchaseThemeKey)) {
		const std::string text = prefs->GetString(PurchaseThemeKey);
		std::string why;
		if (std::optional<std::vector<int>> list = ParseThemeList(text, why)) {
			// Read as the set of real themes it names, in the order they were bought,
			// with the default theme always owned: a repeat would count as a theme
			// owned (the shop would think all six are and hide its buy button for
			// good), and a list without 0 would leave the starting board unowned.
			std::vector<int> owned;
			for (const int theme : *list)
				if (theme >= 0 && theme < ThemeCount &&
					std::find(owned.begin(), owned.end(), theme) == owned.end())
					owned.push_back(theme);
			if (std::find(owned.begin(), owned.end(), 0) == owned.end())
				owned.insert(owned.begin(), 0);
			if (owned != *list) {
				// The stored text stays until the next save, which keeps a copy aside.
				std::cerr << "PurchaseTheme: the stored list '" << OneLine(text.substr(0, 80))
				          << (text.size() > 80 ? "..." : "") << "' names repeats, themes outside 0 to "
				          << ThemeCount - 1 << " or lacks theme 0; it is read as "
				          << nlohmann::json(owned).dump() << " (the old text is kept as " << DamagedThemesKey
				          << " at the next save)\n";
				state.DamagedPurchaseTheme = text;
			}
			state.PurchaseTheme = owned;
			return;
		}
		// Damaged: play with the default theme, but leave the stored text alone so a
		// crash before the next save loses nothing; the save keeps a copy (see DataState).
		std::cerr << "PurchaseTheme: the stored text '" << OneLine(text.substr(0, 80)) << (text.size() > 80 ? "..." : "")
		          << "' cannot be read (" << why << ")"
		          << "; only the default theme is owned until it is saved again (the old text is kept as "
		          << DamagedThemesKey << ")\n";
		state.PurchaseTheme = {0};
		state.DamagedPurchaseTheme = text;
		return;
	}
	// First start: the default theme is always owned, and no daily reward is due on
	// the day of installation.
	state.PurchaseTheme = {0};
	GeneralDataManager::SetLastRewardDay(GeneralDataManager::DayOfYear(Now()));
}

void Save() {
	Prefs* prefs = Store();
	DataState& state = State();
	// A pause or quit before the holder has started (or in a World without one) has
	// no list of the player's to write.
	if (!prefs || !state.PurchaseThemeLoaded)
		return;
	if (state.DamagedPurchaseTheme) {
		prefs->SetString(DamagedThemesKey, *state.DamagedPurchaseTheme);
		state.DamagedPurchaseTheme.reset();
	}
	prefs->SetString(PurchaseThemeKey, nlohmann::json(state.PurchaseTheme).dump());
}

}  // namespace

const char* GeneralDataManager::ScreenName(Screens s) {
	switch (s) {
		case Screens::Launch: return "Launch";
		case Screens::Home: return "Home";
		case Screens::GamePlay: return "GamePlay";
	}
	return "?";
}

const char* GeneralDataManager::PopupName(Popup p) {
	static constexpr const char* Names[PopupKindCount] = {"Setting", "Quit", "RateUs", "LevelComplete",
		"GameOver", "Pause", "FreeCoin", "AddLife", "Theme", "DailyReward"};
	const int i = static_cast<int>(p);
	return i >= 0 && i < PopupKindCount ? Names[i] : "?";
}

std::optional<GeneralDataManager::Screens> GeneralDataManager::ScreenFromName(std::string_view name) {
	for (const Screens s : {Screens::Launch, Screens::Home, Screens::GamePlay})
		if (name == ScreenName(s))
			return s;
	return std::nullopt;
}

std::optional<GeneralDataManager::Popup> GeneralDataManager::PopupFromName(std::string_view name) {
	for (int i = 0; i < PopupKindCount; ++i)
		if (name == PopupName(static_cast<Popup>(i)))
			return static_cast<Popup>(i);
	return std::nullopt;
}

// Stored counters are repaired as they are read: a damaged store or an older
// version must not put a level 0, a level file that does not exist or a debt on the
// screen. Nothing is written back; the next change stores a sound value.
int GeneralDataManager::CurrentLevel() { return std::max(ReadInt("CurrentLevel", 1), 1); }
void GeneralDataManager::SetCurrentLevel(int value) { WriteInt("CurrentLevel", std::max(value, 1)); }

int GeneralDataManager::LoadingLevel() {
	return std::clamp(ReadInt("LoadingLevel", 1), 1, std::max<int>(TotalLevel, State().HighestLevelFile));
}

void GeneralDataManager::SetHighestLevelFile(int number) { State().HighestLevelFile = number; }

void GeneralDataManager::SetLoadingLevel(int value) {
	if (value > TotalLevel) {
		SetIsPlayingMirror(!IsPlayingMirror());
		value = RepeatLevel;
	}
	WriteInt("LoadingLevel", value);
}

bool GeneralDataManager::IsPlayingMirror() { return ReadFlag("IsPlayingMirror", true); }
void GeneralDataManager::SetIsPlayingMirror(bool value) { WriteFlag("IsPlayingMirror", value); }

int GeneralDataManager::CoinCount() { return std::max(ReadInt("CoinCount", 200), 0); }
void GeneralDataManager::SetCoinCount(int value) { WriteInt("CoinCount", value); }

int GeneralDataManager::CurrentTheme() {
	// A stored theme that is none of the six (damaged, or from another version)
	// reads as the default one.
	const int theme = ReadInt("CurrentTheme", 0);
	return theme >= 0 && theme < ThemeCount ? theme : 0;
}
void GeneralDataManager::SetCurrentTheme(int value) { WriteInt("CurrentTheme", value); }

int GeneralDataManager::LastRewardDay() { return ReadInt("LastRewardDay", 0); }
void GeneralDataManager::SetLastRewardDay(int value) { WriteInt("LastRewardDay", value); }

bool GeneralDataManager::UserGiveRating() { return ReadFlag("UserGiveRating", false); }
void GeneralDataManager::SetUserGiveRating(bool value) { WriteFlag("UserGiveRating", value); }

std::optional<LocalTime> GeneralDataManager::StoredLastRateShowDate() {
	const Prefs* prefs = Store();
	if (!prefs || !prefs->HasKey("LastRateShowDate"))
		return std::nullopt;
	return ParseLocalTime(prefs->GetString("LastRateShowDate"));
}

LocalTime GeneralDataManager::LastRateShowDate() {
	if (std::optional<LocalTime> stored = StoredLastRateShowDate())
		return *stored;
	// Read before it was written, or damaged: as on a fresh install, one day back.
	return Now() - std::chrono::days(1);
}

void GeneralDataManager::SetLastRateShowDate(LocalTime value) {
	if (Prefs* prefs = Store())
		prefs->SetString("LastRateShowDate", FormatLocalTime(value));
}

int GeneralDataManager::DayOfYear(LocalTime time) {
	using namespace std::chrono;
	const sys_days day = floor<days>(time);
	const year_month_day date(day);
	const sys_days newYear = sys_days(date.year() / January / 1);
	return static_cast<int>((day - newYear).count()) + 1;
}

int GeneralDataManager::AddClamped(int value, int amount, int lowest) {
	const long long sum = static_cast<long long>(value) + amount;
	return static_cast<int>(std::clamp<long long>(sum, lowest, INT_MAX));
}

void GeneralDataManager::UpdateCoins(int amount) {
	// Every spending path checks the balance first, so the bounds only hold off a
	// sum past the stored integer's range (which would wrap to a huge debt) and a
	// spend that was not covered after all: the balance stops at 0 and at the top.
	SetCoinCount(AddClamped(CoinCount(), amount, 0));
	if (CoinPanel* panel = CoinPanel::Inst())
		panel->SetText();
	if (ActiveScreen() == Screens::GamePlay)
		if (GamePlayUI* ui = GamePlayUI::Inst())
			ui->SetUIText();
}

bool GeneralDataManager::LoadLevel() {
	DataState& state = State();
	state.CurrentLevelData.reset();
	Resources* resources = World::Running().GetPlatform().resources;
	LevelLoad load;
	if (resources)
		load = LoadLevelFile(*resources, LoadingLevel());
	else
		load.error = LevelResourcePath(LoadingLevel()) + ": no resources";
	if (!load.Ok()) {
		std::cerr << load.error << "\n";
		ShowToast("Error");
		return false;
	}
	state.CurrentLevelData = load.level;
	return true;
}

std::shared_ptr<const LevelInfo>& GeneralDataManager::CurrentLevelData() { return State().CurrentLevelData; }
std::vector<int>& GeneralDataManager::PurchaseTheme() { return State().PurchaseTheme; }
std::vector<GeneralDataManager::Popup>& GeneralDataManager::CurrentOpenedPopupList() { return State().OpenedPopups; }
Ref<Node>& GeneralDataManager::ActivePopUpObj() { return State().ActivePopUpObj; }
Ref<Node>& GeneralDataManager::ActiveScreenObj() { return State().ActiveScreenObj; }
GeneralDataManager::Screens& GeneralDataManager::ActiveScreen() { return State().ActiveScreen; }
std::string& GeneralDataManager::AndroidLink() { return State().AndroidLink; }
std::string& GeneralDataManager::IOSLink() { return State().IOSLink; }
const std::vector<std::string>& GeneralDataManager::AppDetails() { return State().AppDetails; }

PrefsStep GeneralDataManager::Step() { return PrefsStep(Store()); }

void GeneralDataManager::SavePurchaseTheme() { Save(); }

void GeneralDataManager::TidyStore() {
	if (Prefs* prefs = Store())
		prefs->Tidy();
}

void GeneralDataManager::OnAppPause() {
	Save();
	TidyStore();
}

bool GeneralDataManager::IsQuittingGame() { return State().IsQuittingGame; }
void GeneralDataManager::SetIsQuittingGame(bool value) { State().IsQuittingGame = value; }

void GeneralDataManager::OnAppQuit() {
	// Set first: what is torn down while the app quits reads it to skip new work.
	SetIsQuittingGame(true);
	Save();
}

void GeneralDataManager::Awake() {
	RegisterSingleton();
	if (Inst() != this)
		return;  // a second holder does not load again
	// The engine gives no low-memory notice; nothing to register here.
	const Links* links = GetWorld().GetPlatform().links;
	State().AndroidLink = std::string(AndroidStoreBase) + (links ? links->PackageId() : std::string());
	LoadAppDetails();
	LoadStoredData();
}

// The store keeps the session's values in memory when it cannot write them; the
// player must know that what they win now may not be there next time.
void GeneralDataManager::Update() {
	const Prefs* prefs = Store();
	if (!prefs || Inst() != this || ActiveScreen() == Screens::Launch)
		return;
	const bool saving = prefs->IsSaving();
	if (saving == _toldSaving)
		return;
	if (!ShowToast(saving ? SavingAgainToast : NotSavingToast))
		return;  // told once there is a screen to tell it on
	_toldSaving = saving;
}

void GeneralDataManager::OnDestroy() {}

}  // namespace quillrow
