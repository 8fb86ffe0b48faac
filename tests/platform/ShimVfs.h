#pragma once
// A SQLite file layer for tests, laid over the system's: it forwards every call,
// and on request fails the way a machine fails.
//
// - Power cut: after a chosen number of writes and syncs the power goes off;
//   every later write, sync, truncate or delete fails. DropUnsyncedWrites then
//   puts each file back as the disk would hold it: what a sync made durable
//   stays, and of the writes since a file's last sync only a random first part
//   (perhaps none) arrived, in order.
// - A disk that lies: syncs report success and make nothing durable, so a power
//   cut loses every write since the file was opened. This is the control that
//   shows the power-cut test can see a loss.
// - Disk full: every write that would grow a file fails with SQLITE_FULL.
// - Damage that shows only later: reads of the database file through the n-th
//   connection opened come back garbled.
//
// Durability is the layer's own model: a sync marks a file's writes durable and
// does not wait for the real disk, so trials run fast.
//
// One layer per process, registered under Name; tests run one at a time.

#include <cstdint>
#include <random>
#include <string>

namespace quillrow::test {

class ShimVfs {
public:
	static constexpr const char* Name = "quillrow-shim";

	// Registers the layer (once) and resets every failure.
	static void Install();

	// Power goes off after this many more writes and syncs (0: at once).
	static void CutPowerAfter(int operations);
	static bool IsPowerOff();
	// Brings each file back to what the disk would hold after the cut, and the
	// power back on. Call with every connection to the files closed.
	static void DropUnsyncedWrites(std::mt19937_64& random);
	// Makes syncs succeed without making anything durable.
	static void SetSyncsLie(bool lie);
	static void SetDiskFull(bool full);
	// Garbles what is read from a database file through the n-th connection
	// opened from now on (1 = the next one), from the byte `from` on.
	static void GarbleReadsOfOpen(int n, std::int64_t from);
	// Makes the next `count` writes to a database file (or its log) answer
	// `result`, as a disk would whose file turned out malformed; -1: all of them.
	static void FailDatabaseWritesWith(int result, int count);
	// Writes and syncs the layer has passed on since Install.
	static std::int64_t Operations();
};

}  // namespace quillrow::test
