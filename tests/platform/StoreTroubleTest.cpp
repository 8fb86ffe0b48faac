// The desktop store on a disk in trouble that is not damage: full, read-only,
// locked by another program. Each runs for real: a small tmpfs mounted for the
// test (skipped, saying why, where the machine does not allow a mount; the full
// disk then still runs through a file-size limit in SqlitePrefsTest), a
// read-only mount and file, a second SQLite connection holding the lock. And the
// damaged stores whose rows are all still on readable pages, and a log left
// without its store.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/desktop/SqlitePrefs.h"

namespace quillrow {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

using Values = std::map<std::string, PrefValue>;

// A player's store as the game leaves it.
const Values GameValues = {
	{"CurrentLevel", 7},
	{"LoadingLevel", 7},
	{"CoinCount", 239},
	{"CurrentTheme", 3},
	{"PurchaseTheme", std::string("[0,3]")},
	{"LastRewardDay", 152},
	{"LifeCount", 4},
	{"TimeToAddLife", std::string("2026-06-01T10:30:00")},
	{"IsSoundOn", 0},
	{"SplashInterstitialShowCount", 2},
};

void Write(Prefs& prefs, const Values& values) {
	for (const auto& [key, value] : values) {
		if (const int* number = std::get_if<int>(&value))
			prefs.SetInt(key, *number);
		else
			prefs.SetString(key, std::get<std::string>(value));
	}
}

Values Read(const Prefs& prefs) {
	const auto all = prefs.All();
	return {all.begin(), all.end()};
}

// A tmpfs of `bytes` mounted on a folder of its own for the life of the object.
class SmallDisk {
public:
	explicit SmallDisk(std::size_t bytes) : _options("size=" + std::to_string(bytes)) {
		std::filesystem::create_directories(_folder / "disk");
		if (mount("tmpfs", Path().c_str(), "tmpfs", 0, _options.c_str()) == 0)
			_mounted = true;
		else
			_why = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + ")";
	}
	~SmallDisk() {
		if (_mounted)
			umount2(Path().c_str(), MNT_DETACH);
	}
	SmallDisk(const SmallDisk&) = delete;
	SmallDisk& operator=(const SmallDisk&) = delete;

	bool Mounted() const { return _mounted; }
	const std::string& Why() const { return _why; }
	std::filesystem::path Path() const { return _folder / "disk"; }
	// Fills what is left with one file; RemoveFiller gives the space back.
	void Fill() {
		std::ofstream filler(Path() / "filler", std::ios::binary);
		const std::string block(4096, 'f');
		while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
			filler.flush();
	}
	void RemoveFiller() { std::filesystem::remove(Path() / "filler"); }
	bool MakeReadOnly() {
		return mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, _options.c_str()) == 0;
	}

private:
	TempFolder _folder;
	std::string _options;
	bool _mounted = false;
	std::string _why;
};

// A store of the game's values in `folder`, written and closed as the game leaves
// it; the store's file.
std::filesystem::path WriteGameStore(const std::filesystem::path& folder) {
	const std::filesystem::path file = folder / "progress.sqlite";
	SqlitePrefs prefs(file);
	Write(prefs, GameValues);
	return file;
}

#define REQUIRE_MOUNT(disk) \
	if (!(disk).Mounted()) \
	GTEST_SKIP() << (disk).Why() << "; the full disk runs through RLIMIT_FSIZE in SqlitePrefs.FailedWrites..."

// Before: opening made the log's "-shm" file, the full disk refused it, the I/O
// error counted as damage, and level 7 with 239 coins became level 1 with 200.
TEST(StoreTrouble, FullDiskAtStartKeepsTheStoreAndSavesOnceThereIsRoom) {
	SmallDisk disk(256 * 1024);
	REQUIRE_MOUNT(disk);
	const std::filesystem::path file = WriteGameStore(disk.Path());
	const std::string bytes = ReadFile(file);
	disk.Fill();
	::testing::internal::CaptureStderr();
	{
		SqlitePrefs prefs(file);
		EXPECT_TRUE(prefs.DamagedCopy().empty());
		EXPECT_EQ(Read(prefs), GameValues);
		EXPECT_TRUE(prefs.IsOpen());
		prefs.SetInt("CoinCount", 253);  // a level won on the full disk
		prefs.SetInt("CurrentLevel", 8);
		EXPECT_FALSE(prefs.IsSaving());
		EXPECT_EQ(prefs.UnsavedCount(), 2u);
		EXPECT_EQ(prefs.GetInt("CoinCount", 0), 253);
		disk.RemoveFiller();
		prefs.SetInt("LoadingLevel", 8);
		EXPECT_TRUE(prefs.IsSaving());
		EXPECT_EQ(prefs.UnsavedCount(), 0u);
	}
	const std::string message = ::testing::internal::GetCapturedStderr();
	EXPECT_THAT(message, Not(HasSubstr("damaged")));
	EXPECT_THAT(message, HasSubstr("takes writes again"));
	EXPECT_FALSE(std::filesystem::exists(disk.Path() / "progress.sqlite.damaged-1"));
	SqlitePrefs reopened(file);
	Values expected = GameValues;
	expected["CoinCount"] = 253;
	expected["CurrentLevel"] = 8;
	expected["LoadingLevel"] = 8;
	EXPECT_EQ(Read(reopened), expected);
	(void)bytes;
}

// Before: every write added a page to the log and nothing folded it back during
// a session, so a 64 KiB folder filled after a dozen writes and the rest were
// lost at quit.
TEST(StoreTrouble, LogIsFoldedBackSoASmallDiskNeverFills) {
	SmallDisk disk(64 * 1024);
	REQUIRE_MOUNT(disk);
	const std::filesystem::path file = disk.Path() / "progress.sqlite";
	int unsaved = 0;
	std::uintmax_t largestLog = 0;
	{
		SqlitePrefs prefs(file);
		Write(prefs, GameValues);
		for (int move = 0; move < 400; ++move) {
			prefs.SetInt("CoinCount", 239 + move);
			if (move % 25 == 0)
				prefs.Tidy();  // a level ended
			unsaved += prefs.UnsavedCount() == 0 ? 0 : 1;
			std::error_code error;
			largestLog = std::max(largestLog, std::filesystem::file_size(file.string() + "-wal", error));
		}
		EXPECT_TRUE(prefs.IsSaving());
	}
	std::cout << "400 writes on a 64 KiB disk: " << unsaved << " not saved at once, the log at most " << largestLog
			  << " bytes\n";
	EXPECT_EQ(unsaved, 0);
	EXPECT_LE(largestLog, (SqlitePrefs::LogPagesBeforeFold + 2) * 4120u);
	SqlitePrefs reopened(file);
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 239 + 399);
}

// A read-only store still holds the player's progress: it is read, used, and
// left exactly as it was; the session says it is not saved.
TEST(StoreTrouble, ReadOnlyMountIsReadAndLeftUntouched) {
	SmallDisk disk(256 * 1024);
	REQUIRE_MOUNT(disk);
	const std::filesystem::path file = WriteGameStore(disk.Path());
	const std::string bytes = ReadFile(file);
	ASSERT_TRUE(disk.MakeReadOnly()) << std::strerror(errno);
	::testing::internal::CaptureStderr();
	{
		SqlitePrefs prefs(file);
		EXPECT_EQ(Read(prefs), GameValues);
		EXPECT_FALSE(prefs.IsSaving());
		EXPECT_TRUE(prefs.DamagedCopy().empty());
		prefs.SetInt("CoinCount", 300);
		EXPECT_EQ(prefs.GetInt("CoinCount", 0), 300) << "the session goes on with what it writes";
	}
	const std::string message = ::testing::internal::GetCapturedStderr();
	EXPECT_THAT(message, HasSubstr(file.string()));
	EXPECT_THAT(message, HasSubstr("progress is not saved"));
	EXPECT_THAT(message, Not(HasSubstr("damaged")));
	EXPECT_EQ(ReadFile(file), bytes);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.Path()), {}), 1);
}

// The same for a file the player may not write (the permission bits; a root
// run drops to an ordinary user in a child, since root writes any file).
TEST(StoreTrouble, ReadOnlyFileIsReadAndLeftUntouched) {
	TempFolder folder;
	const std::filesystem::path file = WriteGameStore(folder.Path());
	const std::string bytes = ReadFile(file);
	std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
	std::filesystem::permissions(file, std::filesystem::perms(0444));
	const pid_t child = fork();
	if (child == 0) {
		if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
			_exit(10);
		const int devnull = open("/dev/null", O_WRONLY);
		dup2(devnull, STDERR_FILENO);
		SqlitePrefs prefs(file);
		if (Read(prefs) != GameValues)
			_exit(2);
		if (prefs.IsSaving() || !prefs.DamagedCopy().empty())
			_exit(3);
		prefs.SetInt("CoinCount", 300);
		_exit(prefs.GetInt("CoinCount", 0) == 300 ? 0 : 4);
	}
	int status = 0;
	waitpid(child, &status, 0);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
	EXPECT_EQ(ReadFile(file), bytes);
	EXPECT_FALSE(std::filesystem::exists(folder / "progress.sqlite.damaged-1"));
}

// Another program holding the file: the store waits for it, reads what it can
// when it does not let go, and never writes over it.
TEST(StoreTrouble, LockHeldByAnotherConnectionIsWaitedForThenReadOnly) {
	TempFolder folder;
	const std::filesystem::path file = WriteGameStore(folder.Path());
	const auto holdLock = [&] {
		sqlite3* db = nullptr;
		EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
		EXPECT_EQ(sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
			SQLITE_OK);
		return db;
	};

	// Held for the whole open.
	sqlite3* holder = holdLock();
	::testing::internal::CaptureStderr();
	{
		SqlitePrefs prefs(file);
		EXPECT_EQ(Read(prefs), GameValues);
		EXPECT_FALSE(prefs.IsSaving());
		EXPECT_TRUE(prefs.DamagedCopy().empty());
		prefs.SetInt("CoinCount", 1);
	}
	EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("in use by another program"));
	sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
	sqlite3_close(holder);

	// Let go after a second, far longer than the 250 ms the store used to wait.
	holder = holdLock();
	std::thread release([holder] {
		std::this_thread::sleep_for(std::chrono::milliseconds(1000));
		sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
		sqlite3_close(holder);
	});
	{
		SqlitePrefs prefs(file);
		release.join();
		EXPECT_TRUE(prefs.IsOpen());
		EXPECT_EQ(prefs.GetInt("CoinCount", 0), 239);
		prefs.SetInt("CoinCount", 240);
		EXPECT_TRUE(prefs.IsSaving());
	}
	SqlitePrefs reopened(file);
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 240);
}

// --- damaged stores whose rows are all still readable ---------------------------

struct SalvageCase {
	const char* name;
	void (*damage)(std::string& bytes);
};

// Before: each of these started with empty progress although every row was on a
// page of its own, whole.
const SalvageCase SalvageCases[] = {
	{"LastPageLost", [](std::string& bytes) { bytes.resize(bytes.size() - 4096); }},
	{"PageCountInTheHeader", [](std::string& bytes) { bytes.replace(28, 4, std::string("\0\0\0\1", 4)); }},
	{"ByteFlippedInTheTableDefinition",
		[](std::string& bytes) {
			const size_t at = bytes.find("prefs (");
			ASSERT_NE(at, std::string::npos);
			bytes[at + 6] = static_cast<char>(bytes[at + 6] ^ 0x01);
		}},
};

class SalvagedStore : public ::testing::TestWithParam<SalvageCase> {};

TEST_P(SalvagedStore, CarriesEveryRowIntoTheNewStore) {
	TempFolder folder;
	const std::filesystem::path file = folder / "progress.sqlite";
	{
		SqlitePrefs prefs(file);
		Write(prefs, GameValues);
		for (int i = 0; i < 40; ++i)  // more pages: the table's own, an index, the schema
			prefs.SetString("Note" + std::to_string(i), std::string(200, 'n'));
	}
	std::string bytes = ReadFile(file);
	GetParam().damage(bytes);
	WriteFile(file, bytes);
	::testing::internal::CaptureStderr();
	{
		SqlitePrefs prefs(file);
		const std::string message = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(message, HasSubstr("is damaged"));
		ASSERT_EQ(prefs.DamagedCopy(), folder / "progress.sqlite.damaged-1") << message;
		const Values read = Read(prefs);
		for (const auto& [key, value] : GameValues) {
			const auto found = read.find(key);
			EXPECT_TRUE(found != read.end() && found->second == value) << key;
		}
	}
	EXPECT_EQ(ReadFile(folder / "progress.sqlite.damaged-1"), bytes);
	SqlitePrefs reopened(file);
	EXPECT_TRUE(reopened.DamagedCopy().empty());
	EXPECT_EQ(reopened.GetInt("CoinCount", 0), 239);
}

INSTANTIATE_TEST_SUITE_P(Damage, SalvagedStore, ::testing::ValuesIn(SalvageCases),
	[](const auto& info) { return std::string(info.param.name); });

// Before: a log without its store was dropped without a word when the new store
// started, and with it the progress it held.
TEST(StoreTrouble, LogLeftWithoutItsStoreIsKeptAndItsRowsCarriedOver) {
	TempFolder folder;
	const std::filesystem::path file = folder / "progress.sqlite";
	const std::filesystem::path log = folder / "progress.sqlite-wal";
	{
		SqlitePrefs prefs(file);
		Write(prefs, GameValues);
		std::filesystem::copy_file(log, folder / "kept-wal");  // the log as a kill would leave it
	}
	std::filesystem::remove(file);
	std::filesystem::rename(folder / "kept-wal", log);
	const std::string logBytes = ReadFile(log);
	::testing::internal::CaptureStderr();
	{
		SqlitePrefs prefs(file);
		const std::string message = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(message, HasSubstr("is missing but its log"));
		EXPECT_EQ(Read(prefs), GameValues);
		EXPECT_EQ(prefs.UnsavedCount(), 0u);
	}
	EXPECT_EQ(ReadFile(folder / "progress.sqlite-wal.damaged-1"), logBytes);
	SqlitePrefs reopened(file);
	EXPECT_EQ(Read(reopened), GameValues);
}

}  // namespace
}  // namespace quillrow
