// The player's progress against the ways a machine fails, at scale: the game
// killed at a random moment, the power cut (writes since the last sync lost, or
// only partly on disk), the disk full. Each runs trials of real game moves
// (coins, a won level with its reward, a theme chosen, a theme bought, a pause,
// the sound switch) through the desktop store, reusing the same file from trial
// to trial, and after each checks the file's integrity, that every write the game
// was told is done is on disk with its value, and (the kill) that the move under
// way at the kill is on disk whole or not at all. Each prints
//   N trials, A acknowledged writes, L lost, C corrupted
// (the kill adds: S moves of several writes under way at the kill, T torn) and a
// control that does something unsafe must show losses or torn moves, so the
// method is seen to catch them.
//
// The trial count is QUILLROW_CRASH_TRIALS (default 40, the short run of CI);
// the full run is
//   QUILLROW_CRASH_TRIALS=1000 build/release/test_platform --gtest_filter='CrashSafety*'
// QUILLROW_TEST_SEED repeats a run.

#include <algorithm>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ShimVfs.h"
#include "TempFolder.h"
#include "audio/SoundManager.h"
#include "engine/World.h"
#include "platform/desktop/SqlitePrefs.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "ui/LevelCompletePopUp.h"
#include "ui/ThemePopUp.h"

namespace quillrow {
namespace {

using test::ShimVfs;
using test::TempFolder;
using Stored = std::map<std::string, PrefValue>;

int Trials() {
	const char* given = std::getenv("QUILLROW_CRASH_TRIALS");
	return given ? std::max(1, std::atoi(given)) : 40;
}

std::uint64_t Seed() {
	if (const char* given = std::getenv("QUILLROW_TEST_SEED"))
		return std::strtoull(given, nullptr, 10);
	return std::random_device()();
}

// The game running on one store, as it runs for a player: a World with the data
// holder, the store in place of the fake one.
class GameOnStore {
public:
	explicit GameOnStore(Prefs& prefs) {
		_fake.resources.SetText("App_Details", "https://quillrow.example/privacy$help@quillrow.example$1");
		_platform = _fake.GetPlatform();
		_platform.prefs = &prefs;
		_world = std::make_unique<World>(_platform);
		_world->CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>();
	}

	// One move of the game, chosen by `roll`: the keys it writes, then `act` makes
	// the game write them (the moves of several keys are the game's steps).
	struct Move {
		std::vector<std::string> keys;
		std::function<void()> act;
	};
	Move Next(std::uint64_t roll) const {
		switch (roll % 6) {
		case 0: {
			const int amount = static_cast<int>(roll / 6 % 151) - 50;
			return {{"CoinCount"}, [amount] { GeneralDataManager::UpdateCoins(amount); }};
		}
		case 1: {  // a won level: both counters (through the wrap after the last file) and the reward
			std::vector<std::string> keys = {"CurrentLevel", "LoadingLevel", "CoinCount"};
			if (GeneralDataManager::LoadingLevel() + 1 > GeneralDataManager::TotalLevel)
				keys.push_back("IsPlayingMirror");
			return {keys, [] { LevelCompletePopUp::RecordWin(); }};
		}
		case 2: {  // an owned theme chosen in the shop
			const std::vector<int>& owned = GeneralDataManager::PurchaseTheme();
			const int theme = owned.empty() ? 0 : owned[roll / 6 % owned.size()];
			return {{"CurrentTheme"}, [theme] { GeneralDataManager::SetCurrentTheme(theme); }};
		}
		case 3: {  // a theme bought: the coins, the theme and the owned list
			if (GeneralDataManager::PurchaseTheme().size() >= ThemeCount) {
				// A new player, so there is always one to buy: each key of a purchase changes.
				GeneralDataManager::PurchaseTheme() = {0};
				return {{"CurrentTheme"}, [] { GeneralDataManager::SetCurrentTheme(0); }};
			}
			const int price = ThemePopUp::PriceFor(static_cast<int>(GeneralDataManager::PurchaseTheme().size()));
			if (GeneralDataManager::CoinCount() < price)
				return {{"CoinCount"}, [] { GeneralDataManager::UpdateCoins(1000); }};
			return {{"CoinCount", "CurrentTheme", "PurchaseTheme"}, [price] { ThemePopUp::BuyTheme(price); }};
		}
		case 4:  // the app paused: the owned list is written and the log folded back
			return {{"PurchaseTheme"}, [] { GeneralDataManager::OnAppPause(); }};
		default: {
			const bool on = !SoundManager::IsSoundOn();
			return {{"IsSoundOn"}, [on] { SoundManager::SetIsSoundOn(on); }};
		}
		}
	}

	// What the store holds now under `keys`.
	static Stored ValuesOf(const Prefs& prefs, const std::vector<std::string>& keys) {
		Stored values;
		for (const auto& [key, value] : prefs.All())
			if (std::find(keys.begin(), keys.end(), key) != keys.end())
				values[key] = value;
		return values;
	}

private:
	FakePlatform _fake;
	Platform _platform;
	std::unique_ptr<World> _world;
};

// What a trial left on disk, read with plain SQLite: whether the file is whole,
// and its values.
struct OnDisk {
	bool whole = false;
	Stored values;
};

OnDisk ReadStore(const std::filesystem::path& file) {
	OnDisk disk;
	sqlite3* db = nullptr;
	if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
		sqlite3_close(db);
		return disk;
	}
	sqlite3_stmt* check = nullptr;
	if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
		sqlite3_step(check) == SQLITE_ROW)
		disk.whole = std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
	sqlite3_finalize(check);
	sqlite3_stmt* rows = nullptr;
	if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM prefs", -1, &rows, nullptr) == SQLITE_OK)
		while (sqlite3_step(rows) == SQLITE_ROW) {
			const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
			if (sqlite3_column_int(rows, 1) == 0)
				disk.values[key] = sqlite3_column_int(rows, 2);
			else
				disk.values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 3)));
		}
	sqlite3_finalize(rows);
	sqlite3_close(db);
	return disk;
}

// The tally of one test, and its line.
struct Tally {
	int trials = 0;
	long acknowledged = 0;
	long lost = 0;
	int corrupted = 0;
	int stepsUnderWay = 0;  // moves of several keys under way at the kill
	int torn = 0;           // of those, the ones the disk holds in part

	// Checks one trial: every acknowledged value is on disk, except that the
	// keys of the one move under way may hold its new value instead.
	void Check(const OnDisk& disk, const Stored& acked, const Stored& pending) {
		++trials;
		if (!disk.whole) {
			++corrupted;
			return;
		}
		for (const auto& [key, value] : acked) {
			const auto found = disk.values.find(key);
			const bool asAcked = found != disk.values.end() && found->second == value;
			const auto next = pending.find(key);
			const bool asPending = next != pending.end() && found != disk.values.end() && found->second == next->second;
			if (!asAcked && !asPending)
				++lost;
		}
	}
	// The move under way at the kill (its keys) is on disk whole or not at all:
	// each of its keys changes in a move, so either none holds a new value or all do.
	void CheckWhole(const OnDisk& disk, const Stored& acked, const std::vector<std::string>& keys) {
		if (keys.size() < 2 || !disk.whole)
			return;
		++stepsUnderWay;
		size_t changed = 0;
		for (const std::string& key : keys) {
			const auto was = acked.find(key);
			const auto now = disk.values.find(key);
			const bool same = was == acked.end() ? now == disk.values.end()
			                                     : now != disk.values.end() && now->second == was->second;
			changed += same ? 0 : 1;
		}
		if (changed != 0 && changed != keys.size())
			++torn;
	}
	std::string Line(const char* what) const {
		std::string line = std::string(what) + ": " + std::to_string(trials) + " trials, " +
			std::to_string(acknowledged) + " acknowledged writes, " + std::to_string(lost) + " lost, " +
			std::to_string(corrupted) + " corrupted";
		if (stepsUnderWay > 0)
			line += ", " + std::to_string(stepsUnderWay) + " moves of several writes under way at the kill, " +
				std::to_string(torn) + " torn";
		return line;
	}
};

// What the disk held after a trial is what the next trial starts from.
Stored Carried(const OnDisk& disk) {
	return disk.values;
}

// --- the game killed ---------------------------------------------------------

enum class Writer { Game, AcksEarly, SplitsSteps };

// The store with its steps taken away, and a pause after each write: every write
// of a step is committed on its own, and a kill may land between two. The control
// of the all-or-nothing check.
class StepsSplit final : public Prefs {
public:
	explicit StepsSplit(Prefs& inner) : _inner(inner) {}
	int GetInt(std::string_view key, int defaultValue) const override { return _inner.GetInt(key, defaultValue); }
	void SetInt(std::string_view key, int value) override {
		_inner.SetInt(key, value);
		usleep(300);
	}
	std::string GetString(std::string_view key) const override { return _inner.GetString(key); }
	void SetString(std::string_view key, std::string_view value) override {
		_inner.SetString(key, value);
		usleep(300);
	}
	bool HasKey(std::string_view key) const override { return _inner.HasKey(key); }
	std::vector<std::pair<std::string, PrefValue>> All() const override { return _inner.All(); }
	void BeginStep() override {}
	void EndStep() override {}
	bool IsSaving() const override { return _inner.IsSaving(); }
	void Tidy() override { _inner.Tidy(); }

private:
	Prefs& _inner;
};

std::string Encoded(const std::string& key, const PrefValue& value) {
	if (const int* number = std::get_if<int>(&value))
		return "W " + key + " i " + std::to_string(*number) + "\n";
	return "W " + key + " t " + std::get<std::string>(value) + "\n";
}

// The child: plays moves on the store and reports each on the pipe: first the keys
// it will write ("S key key ..."), then, once the game's call has returned with
// every write on disk, their values ("W key i|t value") and "D". The control that
// acknowledges early says the values it will write and "D" before it writes.
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& file, std::uint64_t seed, Writer writer, int pipe) {
	std::mt19937_64 random(seed);
	// Through the test layer only so that no sync waits for the disk: a kill
	// loses nothing the system has been given, synced or not.
	SqlitePrefs store(file, ShimVfs::Name);
	StepsSplit split(store);
	Prefs& prefs = writer == Writer::SplitsSteps ? static_cast<Prefs&>(split) : store;
	GameOnStore game(prefs);
	const auto say = [pipe](const std::string& text) {
		if (write(pipe, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
			_exit(1);
	};
	for (;;) {
		const GameOnStore::Move move = game.Next(random());
		std::string intent = "S";
		for (const std::string& key : move.keys)
			intent += " " + key;
		say(intent + "\n");
		if (writer == Writer::AcksEarly) {
			// What a coin move will write is known before it is made.
			std::string done;
			if (move.keys == std::vector<std::string>{"CoinCount"})
				done = Encoded("CoinCount", PrefValue(GeneralDataManager::CoinCount() + 1));
			say(done + "D\n");
			if (!done.empty()) {
				GeneralDataManager::UpdateCoins(1);
				continue;
			}
		}
		move.act();
		if (writer != Writer::AcksEarly && store.UnsavedCount() == 0) {
			std::string done;
			for (const auto& [key, value] : GameOnStore::ValuesOf(store, move.keys))
				done += Encoded(key, value);
			say(done + "D\n");
		}
	}
}

Tally KillTrials(const std::filesystem::path& file, int trials, std::uint64_t seed, Writer writer) {
	std::mt19937_64 random(seed);
	ShimVfs::Install();
	Tally tally;
	Stored acked;
	for (int trial = 0; trial < trials; ++trial) {
		int fds[2] = {-1, -1};
		if (pipe(fds) != 0)
			break;
		const std::uint64_t childSeed = random();
		std::cout.flush();  // or the child's first message flushes our output a second time
		const pid_t child = fork();
		if (child == 0) {
			close(fds[0]);
			PlayUntilKilled(file, childSeed, writer, fds[1]);
		}
		close(fds[1]);
		// Let a random number of moves through, then a random sliver more, then
		// kill: the kill lands anywhere, in a write or between two.
		const int moves = 1 + static_cast<int>(random() % 40);
		std::string said;
		char buffer[4096];
		int done = 0;
		while (done < moves) {
			const ssize_t got = read(fds[0], buffer, sizeof buffer);
			if (got <= 0)
				break;
			said.append(buffer, static_cast<std::size_t>(got));
			done = static_cast<int>(std::count(said.begin(), said.end(), 'D'));
		}
		usleep(static_cast<useconds_t>(random() % 2000));
		kill(child, SIGKILL);
		waitpid(child, nullptr, 0);
		for (ssize_t got = 0; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
			said.append(buffer, static_cast<std::size_t>(got));
		close(fds[0]);

		// The move under way is the last one begun ("S") and not done ("D").
		std::vector<std::string> underWay;
		Stored values;
		std::istringstream lines(said);
		std::string line;
		while (std::getline(lines, line)) {
			if (line == "D") {
				for (auto& [key, value] : values)
					acked[key] = value;
				tally.acknowledged += static_cast<long>(values.size());
				values.clear();
				underWay.clear();
			} else if (line.rfind("S", 0) == 0) {
				std::istringstream words(line.substr(1));
				underWay.clear();
				for (std::string key; words >> key;)
					underWay.push_back(key);
			} else if (line.rfind("W ", 0) == 0 && line.size() > 4) {
				std::istringstream words(line.substr(2));
				std::string key, kind;
				words >> key >> kind;
				std::string rest;
				std::getline(words, rest);
				rest.erase(0, 1);
				values[key] = kind == "i" ? PrefValue(std::stoi(rest)) : PrefValue(rest);
			}
		}
		const OnDisk disk = ReadStore(file);
		// The keys of the move under way may hold new values; all of them or none.
		Stored pending;
		for (const std::string& key : underWay)
			if (const auto found = disk.values.find(key); found != disk.values.end())
				pending[key] = found->second;
		tally.Check(disk, acked, pending);
		tally.CheckWhole(disk, acked, underWay);
		acked = Carried(disk);
	}
	return tally;
}

TEST(CrashSafety, KillingTheGameLosesNoAcknowledgedWrite) {
	const std::uint64_t seed = Seed();
	std::cout << "seed " << seed << " (QUILLROW_TEST_SEED repeats it)\n";
	TempFolder folder;
	const Tally game = KillTrials(folder / "progress.sqlite", Trials(), seed, Writer::Game);
	std::cout << game.Line("kill") << "\n";
	EXPECT_EQ(game.lost, 0);
	EXPECT_EQ(game.corrupted, 0);
	EXPECT_EQ(game.torn, 0) << "a kill left a step of the game in part";
	EXPECT_GT(game.acknowledged, game.trials);

	// The control acknowledges before it writes: a kill between the two loses the
	// write, and the method must see it.
	TempFolder controlFolder;
	const Tally control = KillTrials(controlFolder / "progress.sqlite", Trials(), seed, Writer::AcksEarly);
	std::cout << control.Line("kill, control acknowledging early") << "\n";
	EXPECT_GT(control.lost, 0) << "the kill test cannot see a lost write";

	// The control that commits each write of a step on its own: a kill between two
	// leaves the step in part, and the method must see it.
	TempFolder splitFolder;
	const Tally split = KillTrials(splitFolder / "progress.sqlite", Trials(), seed, Writer::SplitsSteps);
	std::cout << split.Line("kill, control writing a step's values one by one") << "\n";
	EXPECT_GT(split.torn, 0) << "the kill test cannot see a step left in part";
}

// --- the power cut -----------------------------------------------------------

Tally PowerCutTrials(const std::filesystem::path& file, int trials, std::uint64_t seed, bool syncsLie) {
	std::mt19937_64 random(seed);
	Tally tally;
	Stored acked;
	ShimVfs::Install();
	for (int trial = 0; trial < trials; ++trial) {
		ShimVfs::SetSyncsLie(syncsLie);
		ShimVfs::CutPowerAfter(static_cast<int>(random() % 120));
		Stored pending;
		::testing::internal::CaptureStderr();  // the failures after the cut are said, as they should be
		{
			SqlitePrefs prefs(file, ShimVfs::Name);
			GameOnStore game(prefs);
			for (int move = 0; move < 60 && !ShimVfs::IsPowerOff(); ++move) {
				const GameOnStore::Move next = game.Next(random());
				next.act();
				// What the move wrote (the store keeps it in memory even when the cut stopped it).
				pending = GameOnStore::ValuesOf(prefs, next.keys);
				if (prefs.UnsavedCount() == 0 && !ShimVfs::IsPowerOff()) {
					for (auto& [key, value] : pending)
						acked[key] = value;
					tally.acknowledged += static_cast<long>(pending.size());
					pending.clear();
				}
			}
		}
		::testing::internal::GetCapturedStderr();
		ShimVfs::DropUnsyncedWrites(random);
		const OnDisk disk = ReadStore(file);
		tally.Check(disk, acked, pending);
		acked = Carried(disk);
	}
	ShimVfs::Install();
	return tally;
}

TEST(CrashSafety, PowerCutLosesNoAcknowledgedWrite) {
	const std::uint64_t seed = Seed();
	std::cout << "seed " << seed << " (QUILLROW_TEST_SEED repeats it)\n";
	TempFolder folder;
	const Tally cut = PowerCutTrials(folder / "progress.sqlite", Trials(), seed, false);
	std::cout << cut.Line("power cut") << "\n";
	EXPECT_EQ(cut.lost, 0);
	EXPECT_EQ(cut.corrupted, 0);
	EXPECT_GT(cut.acknowledged, cut.trials);

	// A disk whose syncs make nothing durable is a store without syncs: the
	// method must see it lose writes.
	TempFolder controlFolder;
	const Tally control = PowerCutTrials(controlFolder / "progress.sqlite", Trials(), seed, true);
	std::cout << control.Line("power cut, control without syncs") << "\n";
	EXPECT_GT(control.lost + control.corrupted, 0) << "the power-cut test cannot see a lost write";
}

// --- the disk full -----------------------------------------------------------

// The disk fills and empties at random moments. A write the full disk refused is
// not acknowledged (what is acknowledged is on disk after the trial), and the
// first write after space returns saves every one held back.
TEST(CrashSafety, FullDiskAcknowledgesNothingItCouldNotWriteAndCatchesUpAfter) {
	const std::uint64_t seed = Seed();
	std::cout << "seed " << seed << " (QUILLROW_TEST_SEED repeats it)\n";
	std::mt19937_64 random(seed);
	TempFolder folder;
	const std::filesystem::path file = folder / "progress.sqlite";
	ShimVfs::Install();
	Tally tally;
	Stored acked;
	long heldBack = 0;
	long notCaughtUp = 0;
	for (int trial = 0; trial < Trials(); ++trial) {
		Stored latest;
		::testing::internal::CaptureStderr();
		{
			SqlitePrefs prefs(file, ShimVfs::Name);
			GameOnStore game(prefs);
			bool full = false;
			for (int move = 0; move < 30; ++move) {
				if (random() % 6 == 0)
					full = !full;
				ShimVfs::SetDiskFull(full);
				const GameOnStore::Move next = game.Next(random());
				next.act();
				for (const auto& [key, value] : GameOnStore::ValuesOf(prefs, next.keys))
					latest[key] = value;
				if (prefs.UnsavedCount() == 0) {
					for (const auto& [key, value] : latest)
						acked[key] = value;
					tally.acknowledged += static_cast<long>(next.keys.size());
				} else if (full) {
					++heldBack;
				} else {
					++notCaughtUp;
				}
			}
			// Space again before the game closes: nothing is left unsaved.
			ShimVfs::SetDiskFull(false);
			const GameOnStore::Move last = game.Next(random());
			last.act();
			for (const auto& [key, value] : GameOnStore::ValuesOf(prefs, last.keys))
				latest[key] = value;
			if (prefs.UnsavedCount() == 0)
				for (const auto& [key, value] : latest)
					acked[key] = value;
			else
				++notCaughtUp;
		}
		::testing::internal::GetCapturedStderr();
		const OnDisk disk = ReadStore(file);
		tally.Check(disk, acked, {});
		acked = Carried(disk);
	}
	ShimVfs::Install();
	std::cout << tally.Line("disk full") << "; " << heldBack << " moves held back by the full disk, " << notCaughtUp
			  << " not caught up once space returned\n";
	EXPECT_EQ(tally.lost, 0);
	EXPECT_EQ(tally.corrupted, 0);
	EXPECT_GT(heldBack, 0) << "the disk never refused a write; the test proves nothing";
	EXPECT_EQ(notCaughtUp, 0);
}

}  // namespace
}  // namespace quillrow
