#include "app/Sim.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "audio/SoundManager.h"
#include "board/BoardApi.h"
#include "engine/Interface.h"
#include "engine/World.h"
#include "platform/desktop/FileResources.h"
#include "platform/desktop/SqlitePrefs.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/TimeText.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

namespace fs = std::filesystem;
using Screens = GeneralDataManager::Screens;

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr const char* DefaultClock = "2026-06-01T10:00:00";
// A `wait` longer than a simulated week is a typing error, not a scenario.
constexpr double LongestWait = 7 * 24 * 3600.0;

// The game's data as the sim reads it: the assets folder, except that level files
// come from the --levels folder when one is given.
class SimResources final : public Resources {
public:
	SimResources(std::unique_ptr<Resources> assets, std::unique_ptr<Resources> levels)
		: _assets(std::move(assets)), _levels(std::move(levels)) {}

	LoadedText LoadText(std::string_view path) override {
		constexpr std::string_view LevelFolder = "LevelInfo/";
		if (_levels && path.starts_with(LevelFolder))
			return _levels->LoadText(path.substr(LevelFolder.size()));
		return _assets->LoadText(path);
	}
	void FindAssetsWithLabel(std::string_view label, std::function<void(std::vector<std::string>)> done) override {
		_assets->FindAssetsWithLabel(label, std::move(done));
	}
	void LoadAsset(std::string_view location, std::function<void(LoadedText)> done) override {
		_assets->LoadAsset(location, std::move(done));
	}

private:
	std::unique_ptr<Resources> _assets;
	std::unique_ptr<Resources> _levels;
};

// The data folder: the one asked for, else "assets" in the working folder, else the
// one beside the binary or a few folders up from it (a build folder in the tree).
std::optional<fs::path> FindDataFolder(const CommandLine& commandLine) {
	if (!commandLine.dataDir.empty())
		return fs::path(commandLine.dataDir);
	std::error_code ec;
	if (fs::is_directory("assets", ec))
		return fs::path("assets");
	fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
	for (int up = 0; !ec && up < 4 && !dir.empty(); ++up, dir = dir.parent_path())
		if (fs::is_directory(dir / "assets", ec))
			return dir / "assets";
	return std::nullopt;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
	std::vector<std::string_view> words;
	size_t i = 0;
	while (i < line.size()) {
		while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
			++i;
		const size_t start = i;
		while (i < line.size() && line[i] != ' ' && line[i] != '\t')
			++i;
		if (i > start)
			words.push_back(line.substr(start, i - start));
	}
	return words;
}

// The line after its first `count` words, as written (inner blanks kept).
std::string RestAfter(std::string_view line, size_t count) {
	size_t i = 0;
	for (size_t w = 0; w < count; ++w) {
		while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
			++i;
		while (i < line.size() && line[i] != ' ' && line[i] != '\t')
			++i;
	}
	while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
		++i;
	std::string rest(line.substr(i));
	while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
		rest.pop_back();
	return rest;
}

// A '#' at the start of the line or after a blank begins a comment.
std::string_view StripComment(std::string_view line) {
	for (size_t i = 0; i < line.size(); ++i)
		if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
			return line.substr(0, i);
	return line;
}

std::optional<int> ParseInt(std::string_view text) {
	int value = 0;
	const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (ec != std::errc() || ptr != text.data() + text.size())
		return std::nullopt;
	return value;
}

std::optional<double> ParseSeconds(std::string_view text) {
	double value = 0;
	const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
		return std::nullopt;
	return value;
}

std::optional<bool> ParseBool(std::string_view text) {
	if (text == "true")
		return true;
	if (text == "false")
		return false;
	return std::nullopt;
}

// Thrown by a command that cannot be carried out; the driver prints it and goes on.
struct CommandError {
	std::string Message;
};

// One run of the sim: the fake platform, the World and the script's position.
class Session {
public:
	Session(const CommandLine& commandLine, std::ostream& out)
		: _out(out), _fake([this] { return SimulatedSeconds(); }) {
		_fake.clock.SetNow(*ParseLocalTime(DefaultClock));
		// Sounds are silent here; every clip loads and lasts half a second.
		_fake.audio.SetAcceptAnyClip(true);
		Platform platform = _fake.GetPlatform();
		if (!commandLine.prefsFile.empty()) {
			_sqlitePrefs = std::make_unique<SqlitePrefs>(commandLine.prefsFile);
			platform.prefs = _sqlitePrefs.get();
		}
		std::unique_ptr<Resources> assets;
		if (const std::optional<fs::path> data = FindDataFolder(commandLine)) {
			assets = std::make_unique<FileResources>(*data);
		} else {
			std::cerr << "sim: no data folder found (looked for assets in the working folder and beside the "
			             "binary); the game runs without its shipped data\n";
			assets = std::make_unique<FakeResources>();
		}
		std::unique_ptr<Resources> levels;
		if (!commandLine.levelsDir.empty())
			levels = std::make_unique<FileResources>(commandLine.levelsDir);
		_resources = std::make_unique<SimResources>(std::move(assets), std::move(levels));
		platform.resources = _resources.get();
		_world = std::make_unique<World>(platform, commandLine.seed);
	}

	void Run(std::istream& in) {
		std::string line;
		int number = 0;
		while (std::getline(in, line)) {
			++number;
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			const std::string_view text = StripComment(line);
			const std::vector<std::string_view> words = SplitWords(text);
			if (words.empty())
				continue;
			try {
				Execute(text, words);
			} catch (const CommandError& error) {
				PrintError(number, error.Message);
			} catch (const std::exception& error) {
				// A fault below the script (the store, a reader): the line failed, the run goes on.
				PrintError(number, error.what());
			}
			if (_started && GameManager::IsQuitRequested())
				Quit();
			_out.flush();
		}
		// The end of the script is the end of the app: it quits as a closed window does,
		// so the store is left as the next run expects it (the owned themes written, no
		// second first start).
		if (_started)
			Quit();
	}

private:
	double SimulatedSeconds() const { return static_cast<double>(_frames) * FrameSeconds; }

	void Frame() {
		_fake.clock.AdvanceSeconds(FrameSeconds);
		++_frames;
		_world->Step(FrameSeconds);
	}

	// The app's quit handling, once per run: by the `quit` command, the quit popup's
	// yes or the end of the script. The sim goes on reading after it, so a script can
	// look at what was saved.
	void Quit() {
		if (!GameManager::IsQuittingGame())
			GeneralDataManager::OnAppQuit();
	}

	// Texts from the script or the store may hold bytes that are not UTF-8; they are
	// printed as U+FFFD instead of stopping the run.
	static std::string JsonText(const nlohmann::ordered_json& value) {
		return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
	}

	void PrintError(int line, const std::string& message) {
		_out << "{\"error\": " << JsonText("line " + std::to_string(line) + ": " + message) << "}\n";
	}

	void NeedStarted() const {
		if (!_started)
			throw CommandError{"the game has not started (use 'start' first)"};
	}

	GameManager& Manager() const {
		NeedStarted();
		GameManager* manager = GameManager::Inst();
		if (!manager)
			throw CommandError{"the scene has no GameManager"};
		return *manager;
	}

	static void NeedWords(const std::vector<std::string_view>& words, size_t count, std::string_view usage) {
		if (words.size() != count)
			throw CommandError{"usage: " + std::string(usage)};
	}

	void Execute(std::string_view line, const std::vector<std::string_view>& words) {
		const std::string_view command = words[0];
		if (command == "clock") {
			NeedWords(words, 2, "clock YYYY-MM-DDTHH:MM:SS");
			const std::optional<LocalTime> time = ParseLocalTime(words[1]);
			if (!time)
				throw CommandError{"'" + std::string(words[1]) + "' is not a time like " + DefaultClock};
			_fake.clock.SetNow(*time);
		} else if (command == "set") {
			NeedWords(words, 3, "set KEY INT");
			const std::optional<int> value = ParseInt(words[2]);
			if (!value)
				throw CommandError{"'" + std::string(words[2]) + "' is not a whole number"};
			_world->GetPlatform().prefs->SetInt(words[1], *value);
		} else if (command == "settext") {
			if (words.size() < 2)
				throw CommandError{"usage: settext KEY TEXT"};
			_world->GetPlatform().prefs->SetString(words[1], RestAfter(line, 2));
		} else if (command == "start") {
			NeedWords(words, 1, "start");
			if (_started)
				throw CommandError{"the game has already started"};
			_started = true;
			BuildGameScene(*_world);
			Frame();
		} else if (command == "wait") {
			NeedWords(words, 2, "wait SECONDS");
			const std::optional<double> seconds = ParseSeconds(words[1]);
			if (!seconds || *seconds < 0 || *seconds > LongestWait)
				throw CommandError{"'" + std::string(words[1]) + "' is not a number of seconds from 0 to a week"};
			const long long frames = std::llround(*seconds / FrameSeconds);
			for (long long i = 0; i < frames; ++i)
				Frame();
		} else if (command == "back") {
			NeedWords(words, 1, "back");
			NeedStarted();
			_world->QueueBackKey();
			Frame();
		} else if (command == "pause") {
			NeedWords(words, 1, "pause");
			NeedStarted();
			GeneralDataManager::OnAppPause();
		} else if (command == "resume") {
			NeedWords(words, 1, "resume");  // the game does nothing on resume
			NeedStarted();
		} else if (command == "quit") {
			NeedWords(words, 1, "quit");
			NeedStarted();
			if (GameManager::IsQuittingGame())
				throw CommandError{"the app has quit already"};
			Quit();
		} else if (command == "call") {
			if (words.size() < 2)
				throw CommandError{"usage: call NAME ARGS..."};
			Call(line, words);
		} else if (command == "board") {
			NeedWords(words, 1, "board");
			GameManager& manager = Manager();
			if (GeneralDataManager::ActiveScreen() == Screens::GamePlay)
				RestartLevel();
			else
				manager.Show_Screen(Screens::GamePlay);
		} else if (command == "tap") {
			NeedWords(words, 3, "tap X Y");
			Manager();
			const std::optional<int> x = ParseInt(words[1]);
			const std::optional<int> y = ParseInt(words[2]);
			if (!x || !y)
				throw CommandError{"tap needs two whole numbers, the cell's x and y"};
			// In a script a tap that hits no passenger is a wrong cell, not a move: it is
			// said, and like every failed line it takes no time.
			if (!TapPassengerAt(*x, *y))
				throw CommandError{"no passenger stands on (" + std::to_string(*x) + ", " + std::to_string(*y) + ")"};
			Frame();
		} else if (command == "press") {
			NeedWords(words, 2, "press NAME");
			Manager();
			Node* node = _world->FindNode(words[1]);
			if (!node || !node->button)
				throw CommandError{"no button named '" + std::string(words[1]) + "'"};
			if (!node->IsShownInTree())
				throw CommandError{"the button '" + std::string(words[1]) + "' is not on screen"};
			// Pressed where a finger would press it: a popup or a blocking panel over it
			// takes the tap instead, so a script cannot do what a player cannot.
			const Node* hit = PickInterface(*_world, LayoutRect(*_world, *node).Center());
			if (hit != node)
				throw CommandError{"the button '" + std::string(words[1]) + "' is covered by '" +
				                   (hit ? hit->Name() : std::string("nothing that takes taps")) + "'"};
			_world->QueueTap(node->Id());
			Frame();
		} else if (command == "dump") {
			NeedWords(words, 1, "dump");
			_out << JsonText(Dump()) << "\n";
		} else {
			throw CommandError{"unknown command '" + std::string(command) + "'"};
		}
	}

	void Call(std::string_view line, const std::vector<std::string_view>& words) {
		const std::string_view name = words[1];
		GameManager& manager = Manager();
		auto needArgs = [&](size_t count, std::string_view usage) {
			if (words.size() != count + 2)
				throw CommandError{"usage: call " + std::string(name) + " " + std::string(usage)};
		};
		if (name == "GameManager.Show_Screen") {
			needArgs(1, "Launch|Home|GamePlay");
			const std::optional<Screens> screen = GeneralDataManager::ScreenFromName(words[2]);
			if (!screen)
				throw CommandError{"no screen named '" + std::string(words[2]) + "'"};
			manager.Show_Screen(*screen);
		} else if (name == "GameManager.Show_Popup") {
			needArgs(2, "POPUP true|false");
			const std::optional<GeneralDataManager::Popup> popup = GeneralDataManager::PopupFromName(words[2]);
			if (!popup)
				throw CommandError{"no popup named '" + std::string(words[2]) + "'"};
			const std::optional<bool> hidePrevious = ParseBool(words[3]);
			if (!hidePrevious)
				throw CommandError{"'" + std::string(words[3]) + "' is not true or false"};
			manager.Show_Popup(*popup, *hidePrevious);
		} else if (name == "GameManager.HidePopUp") {
			needArgs(0, "");
			manager.HidePopUp();
		} else if (name == "GameManager.HideAllPopUp") {
			needArgs(0, "");
			manager.HideAllPopUp();
		} else if (name == "GameManager.Show_Toast") {
			if (words.size() < 3)
				throw CommandError{"usage: call GameManager.Show_Toast TEXT..."};
			manager.Show_Toast(RestAfter(line, 2));
		} else if (name == "GameManager.Show_Rate_Popup") {
			needArgs(0, "");
			manager.Show_Rate_Popup();
		} else if (name == "GeneralDataManager.UpdateCoins") {
			needArgs(1, "N");
			const std::optional<int> amount = ParseInt(words[2]);
			if (!amount)
				throw CommandError{"'" + std::string(words[2]) + "' is not a whole number"};
			GeneralDataManager::UpdateCoins(*amount);
		} else if (name == "SoundManager.Play") {
			needArgs(3, "ID true|false DELAY");
			const std::optional<bool> loop = ParseBool(words[3]);
			const std::optional<double> delay = ParseSeconds(words[4]);
			if (!loop || !delay)
				throw CommandError{"usage: call SoundManager.Play ID true|false DELAY"};
			if (SoundManager* sounds = SoundManager::Inst())
				sounds->Play(std::string(words[2]), *loop, static_cast<float>(*delay));
		} else {
			throw CommandError{"unknown call '" + std::string(name) + "'"};
		}
	}

	nlohmann::ordered_json Dump() {
		nlohmann::ordered_json dump;
		dump["time"] = std::round(SimulatedSeconds() * 1000.0) / 1000.0;
		dump["screen"] = GeneralDataManager::ScreenName(GeneralDataManager::ActiveScreen());
		nlohmann::ordered_json popups = nlohmann::ordered_json::array();
		for (const GeneralDataManager::Popup popup : GeneralDataManager::CurrentOpenedPopupList())
			popups.push_back(GeneralDataManager::PopupName(popup));
		dump["popups"] = popups;
		const GameManager* manager = _started ? GameManager::Inst() : nullptr;
		if (manager && manager->CurrentToast())
			dump["toast"] = GameManager::ToastMsg();
		else
			dump["toast"] = nullptr;
		nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
		for (const auto& [key, value] : _world->GetPlatform().prefs->All()) {
			if (const int* number = std::get_if<int>(&value))
				prefs[key] = *number;
			else
				prefs[key] = std::get<std::string>(value);
		}
		dump["prefs"] = prefs;
		nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
		if (SoundManager* manager = _started ? SoundManager::Inst() : nullptr)
			for (const std::string& id : manager->TakeStartedIds())
				sounds.push_back(id);
		dump["sounds"] = sounds;
		// Rounded so that the float pulses print the same short numbers everywhere.
		auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
		nlohmann::ordered_json haptics = nlohmann::ordered_json::array();
		for (const FakeHaptics::Pulse& pulse : _fake.haptics.TakePulses())
			haptics.push_back({rounded(pulse.amplitude), rounded(pulse.frequency)});
		dump["haptics"] = haptics;
		dump["board"] = DumpBoard();
		return dump;
	}

	std::ostream& _out;
	long long _frames = 0;
	bool _started = false;
	FakePlatform _fake;
	std::unique_ptr<SqlitePrefs> _sqlitePrefs;
	std::unique_ptr<SimResources> _resources;
	std::unique_ptr<World> _world;  // last: it goes first, while the services still exist
};

}  // namespace

int RunSim(const CommandLine& commandLine, std::istream& in, std::ostream& out) {
	Session session(commandLine, out);
	session.Run(in);
	return 0;
}

}  // namespace quillrow
