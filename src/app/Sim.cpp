#include "app/Sim.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsScript.h"
#include "app/DesktopInput.h"
#include "app/GameScene.h"
#include "audio/AudioScript.h"
#include "board/BoardScript.h"
#include "boosters/BoostersScript.h"
#include "engine/Interface.h"
#include "engine/ScriptTable.h"
#include "engine/World.h"
#include "links/LinksScript.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/DesktopPaths.h"
#include "platform/desktop/FileResources.h"
#include "platform/desktop/SqlitePrefs.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeScript.h"
#include "platform/TimeText.h"
#include "progress/GeneralDataManager.h"
#include "progress/ProgressScript.h"
#include "reminders/RemindersScript.h"
#include "ui/BehaviourScript.h"
#include "ui/GameManager.h"
#include "ui/HomeScript.h"
#include "ui/LevelEndScript.h"
#include "ui/ThemeScript.h"
#include "ui/UiScript.h"

namespace quillrow {
namespace {

namespace fs = std::filesystem;

constexpr double FrameSeconds = 1.0 / 60.0;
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

// The highest N of the files Level_N.json in a folder of level files; 0 for none.
int HighestLevelFileIn(const fs::path& dir) {
	int highest = 0;
	std::error_code ec;
	for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
		const std::string name = it->path().filename().string();
		constexpr std::string_view Prefix = "Level_";
		if (!name.starts_with(Prefix) || it->path().extension() != ".json")
			continue;
		const std::optional<int> number = ParseScriptInt(it->path().stem().string().substr(Prefix.size()));
		if (number)
			highest = std::max(highest, *number);
	}
	return highest;
}

// A '#' at the start of the line or after a blank begins a comment.
std::string_view StripComment(std::string_view line) {
	for (size_t i = 0; i < line.size(); ++i)
		if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
			return line.substr(0, i);
	return line;
}

// Every subsystem's commands, calls and dump fields, in the order the dump prints
// them. A new subsystem adds its line here and its entries beside its own code.
void FillScriptTable(ScriptTable& table, FakePlatform& fake) {
	RegisterUiScript(table);
	RegisterProgressScript(table);
	RegisterAudioScript(table);
	RegisterFakeScript(table, fake);
	RegisterBoardScript(table);
	RegisterBoostersScript(table);
	RegisterHomeScript(table);
	RegisterAdsScript(table);
	RegisterLevelEndScript(table);
	RegisterThemeScript(table);
	RegisterBehaviourScript(table);
	RegisterLinksScript(table, fake.links);
	RegisterRemindersScript(table, fake.notifications);
}

// One run of the sim: the fake platform, the World and the script's position.
class Session final : public ScriptDriver {
public:
	Session(const CommandLine& commandLine, std::ostream& out)
		: _out(out), _fake([this] { return SimulatedSeconds(); }) {
		_fake.clock.SetNow(*ParseLocalTime(ScriptDefaultClock));
		// Sounds are silent here; every clip loads and lasts half a second.
		_fake.audio.SetAcceptAnyClip(true);
		Platform platform = _fake.GetPlatform();
		if (!commandLine.prefsFile.empty()) {
			_sqlitePrefs = std::make_unique<SqlitePrefs>(commandLine.prefsFile);
			platform.prefs = _sqlitePrefs.get();
		}
		// The data folder is found as the window finds it.
		std::unique_ptr<Resources> assets;
		std::string missing;
		if (const std::optional<fs::path> data =
				DataFolder::Find(DesktopPaths::ExecutableDir(""), commandLine.dataDir, missing)) {
			assets = std::make_unique<FileResources>(*data);
		} else {
			std::cerr << "sim: " << missing << "; the game runs without its shipped data\n";
			assets = std::make_unique<FakeResources>();
		}
		std::unique_ptr<Resources> levels;
		if (!commandLine.levelsDir.empty())
			levels = std::make_unique<FileResources>(commandLine.levelsDir);
		_resources = std::make_unique<SimResources>(std::move(assets), std::move(levels));
		platform.resources = _resources.get();
		_world = std::make_unique<World>(platform, commandLine.seed);
		// A test folder numbers its level files past the catalogue's; they stay playable.
		if (!commandLine.levelsDir.empty())
			GeneralDataManager::SetHighestLevelFile(HighestLevelFileIn(commandLine.levelsDir));
		AddDriverEntries();
		FillScriptTable(_table, _fake);
	}

	void Run(std::istream& in) {
		std::string line;
		int number = 0;
		while (std::getline(in, line)) {
			++number;
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			const std::string_view text = StripComment(line);
			const std::vector<std::string_view> words = SplitScriptWords(text);
			if (words.empty())
				continue;
			try {
				Execute(text, words);
			} catch (const ScriptError& error) {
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

	World& GetWorld() override { return *_world; }
	bool IsStarted() const override { return _started; }
	void Frame() override {
		_fake.clock.AdvanceSeconds(FrameSeconds);
		++_frames;
		_world->Step(FrameSeconds);
	}

private:
	double SimulatedSeconds() const { return static_cast<double>(_frames) * FrameSeconds; }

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

	void Execute(std::string_view line, const std::vector<std::string_view>& words) {
		const std::string_view command = words[0];
		if (command == "call") {
			_table.RunCall(*this, line, words);
		} else if (command == "dump") {
			const std::vector<std::string_view> names(words.begin() + 1, words.end());
			_out << JsonText(_table.Dump(*this, names)) << "\n";
		} else if (!_table.RunCommand(*this, line, words)) {
			throw ScriptError{"unknown command '" + std::string(command) + "'"};
		}
	}

	// The commands that steer the run itself: the scene's start, time, the back key,
	// the app's lifecycle and pressing an interface button.
	void AddDriverEntries() {
		_table.AddDumpField("time", [this](ScriptDriver&) -> nlohmann::ordered_json {
			return std::round(SimulatedSeconds() * 1000.0) / 1000.0;
		});
		_table.AddCommand("start", "", [this](ScriptDriver&, const ScriptArgs& args) {
			args.Need(0, "");
			if (_started)
				throw ScriptError{"the game has already started"};
			_started = true;
			BuildGameScene(*_world);
			Frame();
		});
		_table.AddCommand("wait", "SECONDS", [this](ScriptDriver&, const ScriptArgs& args) {
			args.Need(1, "SECONDS");
			const std::optional<double> seconds = ParseScriptSeconds(args[0]);
			if (!seconds || *seconds < 0 || *seconds > LongestWait)
				throw ScriptError{"'" + std::string(args[0]) + "' is not a number of seconds from 0 to a week"};
			const long long frames = std::llround(*seconds / FrameSeconds);
			for (long long i = 0; i < frames; ++i)
				Frame();
		});
		_table.AddCommand("back", "", [this](ScriptDriver&, const ScriptArgs& args) {
			args.Need(0, "");
			NeedStarted();
			_world->QueueBackKey();
			Frame();
		});
		_table.AddCommand("pause", "", [this](ScriptDriver&, const ScriptArgs& args) {
			args.Need(0, "");
			NeedStarted();
			GeneralDataManager::OnAppPause();
			_world->NotifyApplicationPause(true);
		});
		_table.AddCommand("resume", "", [this](ScriptDriver&, const ScriptArgs& args) {
			args.Need(0, "");
			NeedStarted();
			_world->NotifyApplicationPause(false);
		});
		_table.AddCommand("quit", "", [this](ScriptDriver&, const ScriptArgs& args) {
			args.Need(0, "");
			NeedStarted();
			if (GameManager::IsQuittingGame())
				throw ScriptError{"the app has quit already"};
			Quit();
		});
		_table.AddCommand("press", "NAME", [this](ScriptDriver&, const ScriptArgs& args) {
			args.Need(1, "NAME");
			NeedStarted();
			if (!GameManager::Inst())
				throw ScriptError{"the scene has no GameManager"};
			// The coin panel's button was once named after "Add"; older scripts still say so.
			const std::string_view name =
				args[0] == "CoinPanel.Add_Btn_Click" ? std::string_view("CoinPanel.Coin_Btn_Click") : args[0];
			Node* node = _world->FindNode(name);
			if (!node || !node->button)
				throw ScriptError{"no button named '" + std::string(args[0]) + "'"};
			if (!node->IsShownInTree())
				throw ScriptError{"the button '" + std::string(args[0]) + "' is not on screen"};
			if (!node->button->interactable)
				throw ScriptError{"the button '" + std::string(args[0]) + "' is disabled"};
			// Pressed where a finger would press it: a popup or a blocking panel over it
			// takes the tap instead, so a script cannot do what a player cannot.
			const Node* hit = PickInterface(*_world, LayoutRect(*_world, *node).Center());
			if (hit != node)
				throw ScriptError{"the button '" + std::string(args[0]) + "' is covered by '" +
				                  (hit ? hit->Name() : std::string("nothing that takes taps")) + "'"};
			_world->QueueTap(node->Id());
			Frame();
		});
		_table.AddCommand("click", "X Y", [this](ScriptDriver&, const ScriptArgs& args) {
			args.Need(2, "X Y");
			NeedStarted();
			// The window's own path from a point to a tap: what is on top there takes it.
			DesktopInput::Click(*_world, {static_cast<float>(args.Seconds(0)), static_cast<float>(args.Seconds(1))});
			Frame();
		});
	}

	std::ostream& _out;
	long long _frames = 0;
	bool _started = false;
	ScriptTable _table;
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
