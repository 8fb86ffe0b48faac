#include "ShimVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace quillrow::test {
namespace {

// What a write or truncate changed, so it can be taken back: the bytes that
// stood at `offset` before (only those within the old size) and the old size.
struct Undo {
	std::int64_t offset = 0;
	std::string oldBytes;
	std::int64_t oldSize = 0;
};

struct State {
	sqlite3_vfs* real = nullptr;
	sqlite3_vfs shim{};
	int countdown = -1;  // operations until the power goes off; -1: never
	bool powerOff = false;
	bool syncsLie = false;
	bool diskFull = false;
	int garbleOpen = 0;  // counts down to the connection whose reads are garbled
	std::int64_t garbleFrom = 0;
	int databaseWriteResult = SQLITE_OK;
	int databaseWriteFailures = 0;
	std::int64_t operations = 0;
	// Writes since each file's last sync, by path, oldest first.
	std::map<std::string, std::vector<Undo>> unsynced;
};

State& Shim() {
	static State state;
	return state;
}

struct ShimFile {
	sqlite3_file base;
	sqlite3_file* real;
	std::string* path;  // owned; the files the durability model keeps
	bool garbled;
	bool database;
};

sqlite3_file* Real(sqlite3_file* file) {
	return reinterpret_cast<ShimFile*>(file)->real;
}

// One more write or sync; false when the power has gone off at it or before.
bool PowerHolds() {
	State& s = Shim();
	if (s.powerOff)
		return false;
	++s.operations;
	if (s.countdown >= 0 && s.countdown-- == 0) {
		s.powerOff = true;
		return false;
	}
	return true;
}

std::int64_t SizeOf(sqlite3_file* real) {
	sqlite3_int64 size = 0;
	real->pMethods->xFileSize(real, &size);
	return size;
}

// Remembers what [offset, offset + count) held and the file's size.
void Remember(ShimFile* file, std::int64_t offset, std::int64_t count) {
	if (!file->path)
		return;
	Undo undo;
	undo.offset = offset;
	undo.oldSize = SizeOf(file->real);
	const std::int64_t kept = std::max<std::int64_t>(0, std::min(count, undo.oldSize - offset));
	undo.oldBytes.resize(static_cast<std::size_t>(kept));
	if (kept > 0)
		file->real->pMethods->xRead(file->real, undo.oldBytes.data(), static_cast<int>(kept), offset);
	Shim().unsynced[*file->path].push_back(std::move(undo));
}

int Close(sqlite3_file* file) {
	ShimFile* shim = reinterpret_cast<ShimFile*>(file);
	const int result = shim->real->pMethods->xClose(shim->real);
	delete shim->path;
	shim->path = nullptr;
	return result;
}

int Read(sqlite3_file* file, void* buffer, int count, sqlite3_int64 offset) {
	ShimFile* shim = reinterpret_cast<ShimFile*>(file);
	const int result = shim->real->pMethods->xRead(shim->real, buffer, count, offset);
	if (shim->garbled)
		for (int i = 0; i < count; ++i)
			if (offset + i >= Shim().garbleFrom)
				static_cast<unsigned char*>(buffer)[i] ^= 0x5a;
	return result;
}

int Write(sqlite3_file* file, const void* buffer, int count, sqlite3_int64 offset) {
	ShimFile* shim = reinterpret_cast<ShimFile*>(file);
	if (Shim().diskFull && offset + count > SizeOf(shim->real))
		return SQLITE_FULL;
	if (shim->database && Shim().databaseWriteFailures != 0) {
		if (Shim().databaseWriteFailures > 0)
			--Shim().databaseWriteFailures;
		return Shim().databaseWriteResult;
	}
	if (!PowerHolds())
		return SQLITE_IOERR_WRITE;
	Remember(shim, offset, count);
	return shim->real->pMethods->xWrite(shim->real, buffer, count, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
	ShimFile* shim = reinterpret_cast<ShimFile*>(file);
	if (!PowerHolds())
		return SQLITE_IOERR_TRUNCATE;
	const std::int64_t oldSize = SizeOf(shim->real);
	if (size < oldSize)
		Remember(shim, size, oldSize - size);
	return shim->real->pMethods->xTruncate(shim->real, size);
}

int Sync(sqlite3_file* file, int flags) {
	ShimFile* shim = reinterpret_cast<ShimFile*>(file);
	if (!PowerHolds())
		return SQLITE_IOERR_FSYNC;
	// What is durable is this layer's own model, so the real disk is not waited
	// for: a process that is killed loses nothing the system holds anyway.
	(void)flags;
	if (!Shim().syncsLie && shim->path)
		Shim().unsynced.erase(*shim->path);
	return SQLITE_OK;
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
	return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// No memory-mapped reads: every read goes through Read, where it can be garbled.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
	*out = nullptr;
	return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods Methods = {3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
	FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
	State& s = Shim();
	ShimFile* shim = reinterpret_cast<ShimFile*>(file);
	shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
	shim->path = nullptr;
	shim->garbled = false;
	shim->database = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
	const int result = s.real->xOpen(s.real, name, shim->real, flags, outFlags);
	if (result != SQLITE_OK) {
		shim->base.pMethods = nullptr;
		return result;
	}
	shim->base.pMethods = &Methods;
	const bool lasting = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
	if (lasting && name)
		shim->path = new std::string(name);
	if ((flags & SQLITE_OPEN_MAIN_DB) && s.garbleOpen > 0 && --s.garbleOpen == 0)
		shim->garbled = true;
	return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
	State& s = Shim();
	if (s.powerOff)
		return SQLITE_IOERR_DELETE;
	s.unsynced.erase(name);
	return s.real->xDelete(s.real, name, syncDir);
}

}  // namespace

void ShimVfs::Install() {
	State& s = Shim();
	if (!s.real) {
		s.real = sqlite3_vfs_find(nullptr);
		s.shim = *s.real;
		s.shim.pNext = nullptr;
		s.shim.zName = Name;
		s.shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + s.real->szOsFile;
		s.shim.xOpen = Open;
		s.shim.xDelete = Delete;
		sqlite3_vfs_register(&s.shim, 0);
	}
	s.countdown = -1;
	s.powerOff = false;
	s.syncsLie = false;
	s.diskFull = false;
	s.garbleOpen = 0;
	s.databaseWriteFailures = 0;
	s.operations = 0;
	s.unsynced.clear();
}

void ShimVfs::CutPowerAfter(int operations) {
	Shim().countdown = operations;
}

bool ShimVfs::IsPowerOff() {
	return Shim().powerOff;
}

void ShimVfs::DropUnsyncedWrites(std::mt19937_64& random) {
	State& s = Shim();
	for (auto& [path, writes] : s.unsynced) {
		// The first `arrived` writes reached the disk; the rest are taken back,
		// newest first, each restoring the bytes and the size it found.
		const std::size_t arrived = static_cast<std::size_t>(random() % (writes.size() + 1));
		const int fd = open(path.c_str(), O_WRONLY);
		if (fd < 0)
			continue;
		for (std::size_t i = writes.size(); i-- > arrived;) {
			const Undo& undo = writes[i];
			if (!undo.oldBytes.empty() &&
				pwrite(fd, undo.oldBytes.data(), undo.oldBytes.size(), undo.offset) < 0)
				break;
			if (ftruncate(fd, undo.oldSize) != 0)
				break;
		}
		close(fd);
	}
	s.unsynced.clear();
	s.powerOff = false;
	s.countdown = -1;
}

void ShimVfs::SetSyncsLie(bool lie) {
	Shim().syncsLie = lie;
}

void ShimVfs::SetDiskFull(bool full) {
	Shim().diskFull = full;
}

void ShimVfs::GarbleReadsOfOpen(int n, std::int64_t from) {
	Shim().garbleOpen = n;
	Shim().garbleFrom = from;
}

void ShimVfs::FailDatabaseWritesWith(int result, int count) {
	Shim().databaseWriteResult = result;
	Shim().databaseWriteFailures = count;
}

std::int64_t ShimVfs::Operations() {
	return Shim().operations;
}

}  // namespace quillrow::test
