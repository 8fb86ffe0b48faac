// The desktop preference store: values survive a restart, a damaged file is kept
// aside and never lost, failed writes keep the session going, and a kill at any
// moment loses no acknowledged write.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include "ShimVfs.h"
#include "TempFolder.h"
#include "platform/desktop/SqlitePrefs.h"

namespace quillrow {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
using ::testing::HasSubstr;

// Runs SQL on a database file directly, to build fixtures the store did not write.
void Exec(const std::filesystem::path& file, const std::string& sql) {
	sqlite3* db = nullptr;
	ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
	char* error = nullptr;
	const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
	const std::string message = error ? error : "";
	sqlite3_free(error);
	sqlite3_close(db);
	ASSERT_EQ(result, SQLITE_OK) << message;
}

struct Value {
	std::string key;
	PrefValue value;
};

TEST(SqlitePrefs, ValuesSurviveReopenSortedAndExact) {
	const std::vector<Value> values = {
		{"CoinCount", 200},
		{"Lowest", INT_MIN},
		{"Highest", INT_MAX},
		{"PurchaseTheme", std::string("[0,4]")},
		{"EmptyText", std::string()},
		{"Emoji", std::string("⛵ Boat has arrived!")},
		{"ZeroByte", std::string("a\0b", 3)},
		{"Quote'd \"key\"", std::string("'; DROP TABLE prefs; --")},
	};
	TempFolder folder;
	const std::filesystem::path file = folder / "nested/save/prefs.db";  // the folders do not exist yet
	{
		SqlitePrefs prefs(file);
		EXPECT_TRUE(prefs.IsSaving());
		for (const Value& v : values) {
			if (const int* number = std::get_if<int>(&v.value))
				prefs.SetInt(v.key, *number);
			else
				prefs.SetString(v.key, std::get<std::string>(v.value));
		}
	}
	SqlitePrefs reopened(file);
	for (const Value& v : values) {
		SCOPED_TRACE(v.key);
		EXPECT_TRUE(reopened.HasKey(v.key));
		if (const int* number = std::get_if<int>(&v.value)) {
			EXPECT_EQ(reopened.GetInt(v.key, 7), *number);
			EXPECT_EQ(reopened.GetString(v.key), "");  // an integer reads as no text
		} else {
			EXPECT_EQ(reopened.GetString(v.key), std::get<std::string>(v.value));
			EXPECT_EQ(reopened.GetInt(v.key, 7), 7);  // a text reads as the default
		}
	}
	EXPECT_FALSE(reopened.HasKey("LifeCount"));
	EXPECT_EQ(reopened.GetInt("LifeCount", 5), 5);

	const auto all = reopened.All();
	ASSERT_EQ(all.size(), values.size());
	EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
		[](const auto& a, const auto& b) { return a.first < b.first; }));
}

TEST(SqlitePrefs, LatestWriteOfAKeyWinsEvenWhenItsKindChanges) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	{
		SqlitePrefs prefs(file);
		prefs.SetInt("LastRateShowDate", 3);
		prefs.SetString("LastRateShowDate", "2026-06-01T10:00:00");
		prefs.SetString("CoinCount", "lots");
		prefs.SetInt("CoinCount", 150);
	}
	SqlitePrefs reopened(file);
	EXPECT_EQ(reopened.GetString("LastRateShowDate"), "2026-06-01T10:00:00");
	EXPECT_EQ(reopened.GetInt("LastRateShowDate", -1), -1);
	EXPECT_EQ(reopened.GetInt("CoinCount", -1), 150);
	EXPECT_EQ(reopened.All().size(), 2u);
}

TEST(SqlitePrefs, SecondCopyOfTheGameRunsFromMemoryAndCannotOverwriteTheFirst) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	{
		SqlitePrefs first(file);
		first.SetInt("CoinCount", 500);
		::testing::internal::CaptureStderr();
		{
			SqlitePrefs second(file);
			EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("in use by another program"));
			EXPECT_FALSE(second.IsSaving());
			EXPECT_TRUE(second.DamagedCopy().empty()) << "a locked file is not damaged";
			EXPECT_EQ(second.GetInt("CoinCount", 0), 500) << "the first copy's progress, read from its log";
			second.SetInt("CoinCount", 200);  // an older view of the progress
			EXPECT_EQ(second.GetInt("CoinCount", 0), 200) << "the second session still has its values";
		}
		first.SetInt("LifeCount", 4);
	}
	SqlitePrefs reopened(file);
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 500);
	EXPECT_EQ(reopened.GetInt("LifeCount", 0), 4);
	EXPECT_FALSE(std::filesystem::exists(folder / "prefs.db.damaged-1"));
}

// The writes of a step wait for the end of the outermost step and then go in
// one transaction; reads see them at once.
TEST(SqlitePrefs, StepIsWrittenWhenTheOutermostStepEnds) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	{
		SqlitePrefs prefs(file);
		prefs.SetInt("CoinCount", 200);
		prefs.BeginStep();
		prefs.SetInt("CurrentLevel", 8);
		prefs.BeginStep();
		prefs.SetInt("LoadingLevel", 8);
		prefs.EndStep();
		EXPECT_EQ(prefs.GetInt("LoadingLevel", 0), 8);
		EXPECT_EQ(prefs.UnsavedCount(), 2u) << "an inner step's end writes nothing";
		prefs.SetInt("CoinCount", 236);
		prefs.EndStep();
		EXPECT_EQ(prefs.UnsavedCount(), 0u);
		EXPECT_TRUE(prefs.IsSaving());
		prefs.EndStep();  // one end too many does nothing
		prefs.SetInt("LifeCount", 4);
		EXPECT_EQ(prefs.UnsavedCount(), 0u);
	}
	SqlitePrefs reopened(file);
	EXPECT_EQ(reopened.GetInt("CurrentLevel", 0), 8);
	EXPECT_EQ(reopened.GetInt("LoadingLevel", 0), 8);
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 236);
	EXPECT_EQ(reopened.GetInt("LifeCount", 0), 4);
}

// --- damaged files ---------------------------------------------------------

// A database the store wrote, holding enough rows to fill several pages.
void MakeFullStore(const std::filesystem::path& file) {
	SqlitePrefs prefs(file);
	for (int i = 0; i < 300; ++i)
		prefs.SetString("Key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
}

struct DamageCase {
	const char* name;
	void (*make)(const std::filesystem::path& file);
	const char* problem;  // part of the message saying what was wrong
	bool rowsLeft = false;  // some rows of MakeFullStore are still on readable pages
};

const DamageCase DamageCases[] = {
	{"GarbageBytes",
		[](const std::filesystem::path& file) { WriteFile(file, std::string(3000, '\x5a') + "not sqlite"); },
		"not a database"},
	{"TruncatedDatabase",
		[](const std::filesystem::path& file) {
			MakeFullStore(file);
			std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
		},
		"damaged", true},
	{"GarbledPage",
		[](const std::filesystem::path& file) {
			MakeFullStore(file);
			std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
			out.seekp(4096);  // all of page 2, its header included
			out.write(std::string(4096, '\xff').data(), 4096);
		},
		"damaged", true},
	// SQLite alone would take a file this short for an empty database and write
	// over it.
	{"ShorterThanTheHeader", [](const std::filesystem::path& file) { WriteFile(file, "x"); }, "not a database"},
	{"AnotherProgramsTables",
		[](const std::filesystem::path& file) {
			Exec(file, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3)");
		},
		"other tables (scores)"},
	{"PrefsTableOfAnotherLayout",
		[](const std::filesystem::path& file) {
			Exec(file, "CREATE TABLE prefs (name TEXT, value BLOB); INSERT INTO prefs VALUES ('CoinCount', 9)");
		},
		"another layout (name, value)"},
	{"GarbageWithItsWriteAheadLog",
		[](const std::filesystem::path& file) {
			WriteFile(file, "this is not a database at all");
			WriteFile(file.string() + "-wal", "log bytes");
		},
		"not a database"},
};

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsKeptAsideWithAMessageAndTheRowsStillReadableCarriedOver) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	GetParam().make(file);
	const std::string damagedBytes = ReadFile(file);
	const bool hadLog = std::filesystem::exists(file.string() + "-wal");
	const std::string logBytes = hadLog ? ReadFile(file.string() + "-wal") : "";
	const std::filesystem::path aside = folder / "prefs.db.damaged-1";

	::testing::internal::CaptureStderr();
	{
		SqlitePrefs prefs(file);
		const std::string message = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(message, HasSubstr(file.string()));
		EXPECT_THAT(message, HasSubstr(GetParam().problem));
		EXPECT_THAT(message, HasSubstr(aside.string()));

		// What is carried over is the player's, byte for byte; a file of no rows of
		// ours gives nothing.
		const auto all = prefs.All();
		if (GetParam().rowsLeft) {
			EXPECT_GT(all.size(), 20u);
			EXPECT_THAT(message, HasSubstr("values that could still be read"));
		} else {
			EXPECT_TRUE(all.empty());
		}
		for (const auto& [key, value] : all) {
			const int i = std::stoi(key.substr(3));
			EXPECT_EQ(value, PrefValue(std::string(100, static_cast<char>('a' + i % 26)))) << key;
		}
		EXPECT_EQ(prefs.GetInt("CoinCount", 200), 200);
		EXPECT_EQ(prefs.DamagedCopy(), aside);
		EXPECT_TRUE(prefs.IsSaving());
		prefs.SetInt("CoinCount", 250);
	}
	// The damaged bytes are still on disk, untouched, under the new name.
	EXPECT_EQ(ReadFile(aside), damagedBytes);
	if (hadLog) {
		EXPECT_EQ(ReadFile(aside.string() + "-wal"), logBytes);
	}
	// And the new store works.
	SqlitePrefs reopened(file);
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 250);
	EXPECT_TRUE(reopened.DamagedCopy().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore, ::testing::ValuesIn(DamageCases),
	[](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefs, DamagedFileNeverOverwritesAnEarlierDamagedCopy) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	WriteFile(folder / "prefs.db.damaged-1", "first damaged copy");
	WriteFile(folder / "prefs.db.damaged-2-wal", "a log kept with the second copy");
	WriteFile(file, "third time unlucky");

	::testing::internal::CaptureStderr();
	SqlitePrefs prefs(file);
	const std::string message = ::testing::internal::GetCapturedStderr();

	EXPECT_EQ(prefs.DamagedCopy(), folder / "prefs.db.damaged-3");
	EXPECT_THAT(message, HasSubstr("prefs.db.damaged-3"));
	EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1"), "first damaged copy");
	EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-2-wal"), "a log kept with the second copy");
	EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-3"), "third time unlucky");
}

TEST(SqlitePrefs, UnreadableRowFallsBackToTheDefaultAndTheOthersLoad) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	{
		SqlitePrefs prefs(file);
		prefs.SetInt("CoinCount", 80);
		prefs.SetInt("LifeCount", 3);
	}
	// An integer row whose value is a text, and one beyond 32 bits.
	Exec(file, "UPDATE prefs SET int_value = 'many' WHERE key = 'CoinCount';"
			   "INSERT INTO prefs VALUES ('CurrentLevel', 0, 9999999999, NULL)");

	::testing::internal::CaptureStderr();
	SqlitePrefs prefs(file);
	const std::string message = ::testing::internal::GetCapturedStderr();
	EXPECT_THAT(message, HasSubstr("'CoinCount'"));
	EXPECT_THAT(message, HasSubstr("'CurrentLevel'"));
	EXPECT_EQ(prefs.GetInt("CoinCount", 200), 200);
	EXPECT_EQ(prefs.GetInt("CurrentLevel", 1), 1);
	EXPECT_EQ(prefs.GetInt("LifeCount", 5), 3);
	EXPECT_TRUE(prefs.DamagedCopy().empty());

	// A readable value of the other kind is named when it is asked for, once.
	prefs.SetString("Nickname", "Ada");
	::testing::internal::CaptureStderr();
	EXPECT_EQ(prefs.GetInt("Nickname", 7), 7);
	EXPECT_EQ(prefs.GetInt("Nickname", 7), 7);
	EXPECT_EQ(prefs.GetString("LifeCount"), "");
	const std::string kinds = ::testing::internal::GetCapturedStderr();
	EXPECT_THAT(kinds, HasSubstr("holds a text under 'Nickname' where a number is expected"));
	EXPECT_THAT(kinds, HasSubstr("holds a number under 'LifeCount'"));
	EXPECT_EQ(kinds.find("'Nickname'"), kinds.rfind("'Nickname'"));
}

// --- damage that a quick look misses ----------------------------------------

// A player's store as the game leaves it: every key the game keeps.
const std::vector<Value> GameValues = {
	{"CurrentLevel", 37},
	{"LoadingLevel", 37},
	{"IsPlayingMirror", 1},
	{"CoinCount", 1450},
	{"CurrentTheme", 3},
	{"PurchaseTheme", std::string("[0,3,1]")},
	{"LastRewardDay", 358},
	{"LastRateShowDate", std::string("2026-12-20T18:04:11")},
	{"UserGiveRating", 0},
	{"LifeCount", 4},
	{"TimeToAddLife", std::string("2026-12-24T10:31:00")},
	{"IsMusicOn", 1},
	{"IsSoundOn", 0},
	{"IsVibrationOn", 1},
	{"SplashInterstitialShowCount", 2},
};

void WriteGameStore(const std::filesystem::path& file) {
	SqlitePrefs prefs(file);
	for (const Value& v : GameValues) {
		if (const int* number = std::get_if<int>(&v.value))
			prefs.SetInt(v.key, *number);
		else
			prefs.SetString(v.key, std::get<std::string>(v.value));
	}
}

PrefValue ValueIn(const SqlitePrefs& prefs, const std::string& key) {
	for (const auto& [k, v] : prefs.All())
		if (k == key)
			return v;
	return PrefValue(std::string("<absent>"));
}

// One byte inserted near the end of the key index: every page still looks
// whole, so the quick check passes, but the index no longer matches the table;
// reads then missed the progress and every write failed, at every start.
TEST(SqlitePrefs, InsertedByteInTheKeyIndexIsFoundAndEveryValueSaved) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	WriteGameStore(file);
	std::string bytes = ReadFile(file);
	bytes.insert(bytes.size() - 1, 1, '\0');
	WriteFile(file, bytes);

	::testing::internal::CaptureStderr();
	{
		SqlitePrefs prefs(file);
		const std::string message = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(message, HasSubstr("is damaged"));
		EXPECT_THAT(message, HasSubstr("missing from index"));
		EXPECT_THAT(message, HasSubstr("goes on with the 15 values that could still be read"));
		EXPECT_EQ(prefs.DamagedCopy(), folder / "prefs.db.damaged-1");
		for (const Value& v : GameValues)
			EXPECT_EQ(ValueIn(prefs, v.key), v.value) << v.key;
		prefs.SetInt("CoinCount", 1500);
		EXPECT_EQ(prefs.UnsavedCount(), 0u);
	}
	EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1"), bytes);
	::testing::internal::CaptureStderr();
	SqlitePrefs reopened(file);
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
	EXPECT_TRUE(reopened.DamagedCopy().empty());
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 1500);
	EXPECT_EQ(reopened.GetInt("CurrentLevel", 0), 37);
	EXPECT_EQ(reopened.GetString("PurchaseTheme"), "[0,3,1]");
}

// A disk on which every new file is malformed again is not trusted for long: after
// a few files set aside the session keeps its progress in memory and says so.
TEST(SqlitePrefs, FileMalformedAgainAndAgainEndsInMemory) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	WriteGameStore(file);
	test::ShimVfs::Install();
	SqlitePrefs prefs(file, test::ShimVfs::Name);
	test::ShimVfs::FailDatabaseWritesWith(SQLITE_CORRUPT, -1);
	::testing::internal::CaptureStderr();
	prefs.SetInt("CurrentLevel", 38);
	const std::string message = ::testing::internal::GetCapturedStderr();
	test::ShimVfs::Install();
	EXPECT_THAT(message, HasSubstr("is damaged again"));
	EXPECT_THAT(message, HasSubstr("progress is not saved"));
	EXPECT_FALSE(prefs.IsSaving());
	EXPECT_FALSE(prefs.IsOpen());
	EXPECT_EQ(prefs.GetInt("CurrentLevel", 0), 38);
	EXPECT_EQ(prefs.GetInt("CoinCount", 0), 1450);
	EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1").substr(0, 15), "SQLite format 3");
}

// A header that names a file format SQLite may read but not write (found by the
// store fuzzer): the file passes every check, and every write to it would fail
// "read-only" at every start. It is handled as damage, its values carried over.
TEST(SqlitePrefs, HeaderWithAnUnwritableFormatIsSetAsideAndItsValuesKept) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	WriteGameStore(file);
	std::string bytes = ReadFile(file);
	bytes[18] = '\xfb';
	WriteFile(file, bytes);
	::testing::internal::CaptureStderr();
	{
		SqlitePrefs prefs(file);
		EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("a file format the game cannot write to"));
		EXPECT_EQ(prefs.DamagedCopy(), folder / "prefs.db.damaged-1");
		EXPECT_EQ(prefs.GetInt("CurrentLevel", 0), 37);
		prefs.SetInt("CoinCount", 1451);
		EXPECT_EQ(prefs.UnsavedCount(), 0u);
	}
	EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1"), bytes);
	SqlitePrefs reopened(file);
	EXPECT_TRUE(reopened.DamagedCopy().empty());
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 1451);
	EXPECT_EQ(reopened.GetString("PurchaseTheme"), "[0,3,1]");
}

// Damage anywhere in the file: a byte inserted, one changed, a run zeroed, at
// offsets across every page. Whatever the damage, opening does not crash, a
// damaged file is kept byte for byte, the values the game goes on with are the
// player's (at these offsets a value may be lost with its page, never changed:
// SQLite keeps no checksums, so a byte changed inside a stored number itself
// would pass every check), and the new store works and opens clean.
TEST(SqlitePrefs, DamageAtAnyOffsetKeepsTheFileAndNeverChangesAValue) {
	TempFolder folder;
	const std::filesystem::path pristine = folder / "pristine.db";
	WriteGameStore(pristine);
	const std::string original = ReadFile(pristine);
	const std::filesystem::path file = folder / "prefs.db";
	test::ShimVfs::Install();  // through the test layer only so that no sync waits for the disk
	enum class Kind { Insert, Flip, Zero16 };
	int cases = 0;
	int damaged = 0;
	int everyValueKept = 0;  // of the damaged ones
	for (std::size_t offset = 0; offset < original.size(); offset += 61) {
		for (const Kind kind : {Kind::Insert, Kind::Flip, Kind::Zero16}) {
			std::string bytes = original;
			if (kind == Kind::Insert)
				bytes.insert(offset, 1, '\x5a');
			else if (kind == Kind::Flip)
				bytes[offset] = static_cast<char>(bytes[offset] ^ 0x21);
			else
				bytes.replace(offset, 16, std::string(std::min<std::size_t>(16, bytes.size() - offset), '\0'));
			const char* names[] = {"insert", "flip", "zero16"};
			SCOPED_TRACE(std::string(names[static_cast<int>(kind)]) + " at " + std::to_string(offset));
			for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
				if (entry.path() != pristine)
					std::filesystem::remove(entry.path());
			WriteFile(file, bytes);
			++cases;

			::testing::internal::CaptureStderr();
			{
				SqlitePrefs prefs(file, test::ShimVfs::Name);
				::testing::internal::GetCapturedStderr();
				EXPECT_TRUE(prefs.IsSaving());
				if (!prefs.DamagedCopy().empty()) {
					++damaged;
					EXPECT_EQ(ReadFile(prefs.DamagedCopy()), bytes);
				}
				int kept = 0;
				for (const auto& [key, value] : prefs.All()) {
					const auto known = std::find_if(GameValues.begin(), GameValues.end(),
						[&name = key](const Value& v) { return v.key == name; });
					if (known != GameValues.end()) {
						EXPECT_EQ(value, known->value) << key;
						kept += value == known->value ? 1 : 0;
					}
				}
				everyValueKept += !prefs.DamagedCopy().empty() && kept == static_cast<int>(GameValues.size()) ? 1 : 0;
				prefs.SetInt("CoinCount", 1);
				EXPECT_EQ(prefs.UnsavedCount(), 0u);
			}
			::testing::internal::CaptureStderr();
			SqlitePrefs reopened(file);
			const std::string again = ::testing::internal::GetCapturedStderr();
			EXPECT_TRUE(reopened.DamagedCopy().empty()) << again;
			EXPECT_EQ(reopened.GetInt("CoinCount", 0), 1);
		}
	}
	std::cout << cases << " damaged files, " << damaged << " found damaged and kept aside, " << everyValueKept
			  << " of them going on with every one of the player's values\n";
	EXPECT_GT(damaged, cases / 3);
}

// Damage that shows only once the game runs: the first look at the file finds it
// whole, then the connection the game reads through meets malformed pages, or a
// write answers that the file is malformed. Either way the file goes aside with
// every byte, the session goes on with what it knows, and keeps saving.
TEST(SqlitePrefs, DamageMetWhileReadingIsHandledAsAtOpen) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	WriteGameStore(file);
	const std::string bytes = ReadFile(file);
	test::ShimVfs::Install();
	test::ShimVfs::GarbleReadsOfOpen(2, 4096);  // the check's connection is the first, the game's the second
	::testing::internal::CaptureStderr();
	{
		SqlitePrefs prefs(file, test::ShimVfs::Name);
		const std::string message = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(message, HasSubstr("is damaged"));
		EXPECT_THAT(message, HasSubstr(file.string()));
		EXPECT_EQ(prefs.DamagedCopy(), folder / "prefs.db.damaged-1");
		EXPECT_TRUE(prefs.IsSaving());
		prefs.SetInt("CoinCount", 1600);
		EXPECT_EQ(prefs.UnsavedCount(), 0u);
	}
	test::ShimVfs::Install();
	EXPECT_EQ(ReadFile(folder / "prefs.db.damaged-1"), bytes);
	SqlitePrefs reopened(file);
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 1600);
}

TEST(SqlitePrefs, WriteThatFindsTheFileMalformedMovesToANewFileWithEveryValue) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	WriteGameStore(file);
	test::ShimVfs::Install();
	{
		SqlitePrefs prefs(file, test::ShimVfs::Name);
		prefs.SetInt("CoinCount", 1500);
		test::ShimVfs::FailDatabaseWritesWith(SQLITE_CORRUPT, 1);
		::testing::internal::CaptureStderr();
		prefs.SetInt("CurrentLevel", 38);
		const std::string message = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(message, HasSubstr("a write of 'CurrentLevel' found it damaged"));
		EXPECT_THAT(message, HasSubstr("goes on with the 15 values"));
		EXPECT_EQ(prefs.DamagedCopy(), folder / "prefs.db.damaged-1");
		EXPECT_EQ(prefs.UnsavedCount(), 0u);
		prefs.SetInt("LifeCount", 2);
	}
	test::ShimVfs::Install();
	SqlitePrefs reopened(file);
	EXPECT_TRUE(reopened.DamagedCopy().empty());
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 1500);
	EXPECT_EQ(reopened.GetInt("CurrentLevel", 0), 38);
	EXPECT_EQ(reopened.GetInt("LifeCount", 0), 2);
	EXPECT_EQ(reopened.GetString("PurchaseTheme"), "[0,3,1]");
}

// --- failing writes --------------------------------------------------------

// Runs `body` in a child process with its stderr sent to `log`; returns the
// child's exit code (or 100 + the signal that ended it).
int RunInChild(const std::filesystem::path& log, const std::function<int()>& body) {
	const pid_t child = fork();
	if (child == 0) {
		const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(fd, STDERR_FILENO);
		close(fd);
		_exit(body());
	}
	int status = 0;
	waitpid(child, &status, 0);
	return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

size_t CountOf(const std::string& text, const std::string& part) {
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		++count;
	return count;
}

TEST(SqlitePrefs, FailedWritesAreReportedOnceAndKeptInMemoryUntilAWriteWorks) {
	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	{
		SqlitePrefs prefs(file);
		prefs.SetInt("CoinCount", 1);
	}
	// The child may not grow any file past a few pages: the disk is "full".
	const int code = RunInChild(folder / "stderr.txt", [&]() {
		signal(SIGXFSZ, SIG_IGN);
		SqlitePrefs prefs(file);
		rlimit limit{};
		getrlimit(RLIMIT_FSIZE, &limit);
		const rlim_t unlimited = limit.rlim_cur;
		limit.rlim_cur = 64 * 1024;
		setrlimit(RLIMIT_FSIZE, &limit);
		for (int i = 0; i < 20; ++i)
			prefs.SetString("Big" + std::to_string(i), std::string(16 * 1024, 'x'));
		if (prefs.UnsavedCount() == 0)
			return 2;  // the limit did not bite; the test proves nothing
		for (int i = 0; i < 20; ++i)
			if (prefs.GetString("Big" + std::to_string(i)).size() != 16 * 1024)
				return 3;  // a value the session still needs was dropped
		// Space again: the next write saves the earlier ones too.
		limit.rlim_cur = unlimited;
		setrlimit(RLIMIT_FSIZE, &limit);
		prefs.SetInt("CoinCount", 2);
		return prefs.UnsavedCount() == 0 ? 0 : 4;
	});
	const std::string log = ReadFile(folder / "stderr.txt");
	ASSERT_EQ(code, 0) << log;
	EXPECT_EQ(CountOf(log, "cannot save"), 1u) << log;
	EXPECT_THAT(log, HasSubstr(file.string()));

	SqlitePrefs reopened(file);
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 2);
	for (int i = 0; i < 20; ++i)
		EXPECT_EQ(reopened.GetString("Big" + std::to_string(i)).size(), 16u * 1024) << i;
}

// --- the kill test ---------------------------------------------------------

constexpr int KillKeys = 4;

// The child: writes 1, 2, 3, ... from `first` on, in turn under Key0..Key3, and
// after each write has returned tells the parent "key value" on the pipe.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int first, int pipe) {
	SqlitePrefs prefs(file);
	for (int value = first;; ++value) {
		const std::string key = "Key" + std::to_string(value % KillKeys);
		prefs.SetInt(key, value);
		const std::string ack = key + " " + std::to_string(value) + "\n";
		if (write(pipe, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size()))
			_exit(1);
	}
}

std::uint64_t TestSeed() {
	if (const char* given = std::getenv("QUILLROW_TEST_SEED"))
		return std::strtoull(given, nullptr, 10);
	return std::random_device()();
}

TEST(SqlitePrefsKill, KillingTheGameAtAnyMomentLosesNoAcknowledgedWrite) {
	const std::uint64_t seed = TestSeed();
	std::cout << "kill test seed " << seed << " (set QUILLROW_TEST_SEED to repeat)\n";
	SCOPED_TRACE("seed " + std::to_string(seed));
	std::mt19937_64 random(seed);

	TempFolder folder;
	const std::filesystem::path file = folder / "prefs.db";
	// What the store must hold for each key: checked after every kill, and the
	// next round goes on from there in the same file.
	std::map<std::string, int> expected;
	int next = 1;
	for (int round = 0; round < 5; ++round) {
		SCOPED_TRACE("round " + std::to_string(round));
		int fds[2] = {-1, -1};
		ASSERT_EQ(pipe(fds), 0);
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			close(fds[0]);
			WriteUntilKilled(file, next, fds[1]);
		}
		close(fds[1]);

		std::map<std::string, int> acked = expected;
		std::string pending;
		const auto takeLines = [&]() {
			for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
				std::istringstream line(pending.substr(0, end));
				std::string key;
				int value = 0;
				line >> key >> value;
				acked[key] = value;
				pending.erase(0, end + 1);
			}
		};
		// Let a random number of writes through, then a random sliver more, then
		// kill: the kill lands anywhere inside a write.
		const int waitFor = 1 + static_cast<int>(random() % 150);
		int seen = 0;
		char buffer[4096] = {};
		bool childEnded = false;
		while (seen < waitFor && !childEnded) {
			const ssize_t got = read(fds[0], buffer, sizeof buffer);
			childEnded = got <= 0;
			if (got > 0) {
				pending.append(buffer, static_cast<size_t>(got));
				seen += static_cast<int>(std::count(buffer, buffer + got, '\n'));
			}
		}
		usleep(static_cast<useconds_t>(random() % 3000));
		kill(child, SIGKILL);
		int status = 0;
		waitpid(child, &status, 0);
		ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";
		// Acknowledgements sent before the kill are still in the pipe.
		for (ssize_t got = 0; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
			pending.append(buffer, static_cast<size_t>(got));
		close(fds[0]);
		takeLines();

		SqlitePrefs prefs(file);
		// At most one write can have reached the file without its acknowledgement:
		// the one under way when the kill came.
		int unacknowledged = 0;
		for (const auto& [key, value] : acked) {
			const int stored = prefs.GetInt(key, -1);
			EXPECT_GE(stored, value) << key << " lost an acknowledged write";
			if (stored != value) {
				EXPECT_EQ(stored, value + KillKeys) << key;
				++unacknowledged;
			}
			expected[key] = stored;
			next = std::max(next, stored + 1);
		}
		EXPECT_LE(unacknowledged, 1);
		EXPECT_TRUE(prefs.DamagedCopy().empty()) << "a killed store must not look damaged";
	}
}

}  // namespace
}  // namespace quillrow
