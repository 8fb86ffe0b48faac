/*
 * Turns the arguments of `quillrow levels` into a verify, report or generate run and its exit
 * status. Parse fills an Options, which RunLevelsCommand completes with a level folder and hands
 * to Verify, Generate or WriteReport. Verify sends each level through CheckOne, where a layout
 * passes the census, the solver and the replay in that order and stops at the first that fails.
 * Verify and Generate share work between threads through ParallelFor, so what a worker touches is
 * either its own result slot or an atomic counter.
 */
#include "LevelsCommand.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "Generator.h"
#include "LevelFiles.h"
#include "LevelModel.h"
#include "Replay.h"
#include "Report.h"
#include "Solver.h"
#include "level/LevelCensus.h"
#include "level/LevelFile.h"
#include "platform/fake/FakeResources.h"

namespace quillrow::levels {
namespace {

namespace fs = std::filesystem;

// A relative path: it is tried as it stands against the working folder, and FindLevelDir also
// appends it to the folders above the binary.
constexpr const char* DefaultDir = "assets/LevelInfo";

// What the command line asked for. Zero in `sample` or `only` means no such limit, and a non-empty
// `error` stops the run before any command starts.
struct Options {
	std::string command;
	// hardware_concurrency may return 0 when the count is unknown, and at least one job is needed.
	int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
	std::string dir;  // empty: the shipped levels
	std::string out;
	std::uint64_t seed = Generator::DefaultSeed;
	int sample = 0;
	int only = 0;  // verify just this level
	std::string error;
};

// The whole text must be one decimal number: "12" gives 12, while "12x", an empty text or a value
// too large for long long gives nothing.
std::optional<long long> Number(const std::string& text) {
	long long value = 0;
	const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (ec != std::errc() || ptr != text.data() + text.size())
		return std::nullopt;
	return value;
}

// Reads the command and then pairs of option and value, stopping at the first error. An option
// given twice keeps its last value, and options are not matched against the command.
Options Parse(const std::vector<std::string>& args) {
	Options o;
	if (args.empty()) {
		o.error = "levels needs a command: verify, report or generate";
		return o;
	}
	o.command = args[0];
	if (o.command != "verify" && o.command != "report" && o.command != "generate")
		o.error = "unknown levels command '" + o.command + "'";
	for (size_t i = 1; i < args.size() && o.error.empty(); ++i) {
		const std::string& a = args[i];
		if (i + 1 >= args.size()) {
			o.error = "'" + a + "' needs a value";
			break;
		}
		const std::string& v = args[++i];
		const std::optional<long long> n = Number(v);
		// A number that does not parse or is out of range fails its own test and falls through to
		// the last branch, so `--jobs 0` ends as "cannot use '--jobs 0'".
		if (a == "--jobs" && n && *n >= 1 && *n <= 256)
			o.jobs = static_cast<int>(*n);
		else if (a == "--sample" && n && *n >= 1)
			o.sample = static_cast<int>(*n);
		else if (a == "--level" && n && *n >= 1 && *n <= Generator::TotalLevels)
			o.only = static_cast<int>(*n);
		else if (a == "--seed" && n && *n >= 0)
			o.seed = static_cast<std::uint64_t>(*n);
		else if (a == "--dir")
			o.dir = v;
		else if (a == "--out")
			o.out = v;
		else
			o.error = "cannot use '" + a + " " + v + "'";
	}
	return o;
}

// Runs work(i) for i = 0 .. count - 1 on `jobs` threads; each i once.
void ParallelFor(int count, int jobs, const std::function<void(int)>& work) {
	// Each thread draws its next index from this shared counter, so a slow level holds up one
	// thread while the others carry on. The calling thread works too: 4 jobs and 2 items start one
	// extra thread. `work` runs on several threads at once and must not write shared data
	// unguarded.
	std::atomic<int> next{0};
	const auto worker = [&] {
		for (int i = next++; i < count; i = next++)
			work(i);
	};
	std::vector<std::thread> threads;
	for (int t = 1; t < std::min(jobs, count); ++t)
		threads.emplace_back(worker);
	worker();
	for (std::thread& t : threads)
		t.join();
}

// What verify found for one level file.
struct LevelCheck {
	// The four counts are of layouts, not levels, so a fully solved level adds 2 to them.
	std::vector<std::string> lines;  // one per failing layout
	int winnable = 0;
	int undecided = 0;
	int lost = 0;
	int mismatches = 0;
};

const char* LayoutName(bool isPlayingMirror) { return isPlayingMirror ? "newCellMatrix" : "cellMatrix"; }

// Reads the file through the game's loader: the resource service, the reader and
// its checks.
LevelLoad Load(const std::string& dir, int number, std::string* text) {
	// When the file cannot be read, `text` stays as it was and the loader runs against a service
	// that was given no such level, so its result is the one reported.
	FakeResources resources;
	const std::optional<std::string> read = ReadLevelFile(dir, number);
	if (read) {
		resources.SetText(LevelResourcePath(number), *read);
		*text = *read;
	}
	return LoadLevelFile(resources, number);
}

// Puts a layout in at most one count. With `solve` false, a layout that passes the census adds to
// none of them.
LevelCheck CheckOne(const std::string& dir, int number, bool solve) {
	LevelCheck check;
	const std::string name = "Level_" + std::to_string(number);
	std::string text;
	const LevelLoad load = Load(dir, number, &text);
	if (!load.Ok()) {
		check.lines.push_back(load.error);
		// Neither layout can be looked at when the file does not load, so both count as lost.
		check.lost = 2;
		return check;
	}
	for (const bool mirror : {true, false}) {
		const std::string layout = name + " " + LayoutName(mirror) + ": ";
		const std::vector<std::string> faults = LevelCensus::CheckLayout(*load.level, mirror);
		if (!faults.empty()) {
			check.lines.push_back(layout + faults.front());
			++check.lost;
			continue;
		}
		if (!solve)
			continue;
		std::string error;
		const std::optional<LevelModel> model = LevelModel::Build(*load.level, mirror, number, &error);
		if (!model) {
			check.lines.push_back(layout + "undecided: " + error);
			++check.undecided;
			continue;
		}
		const Solution solution = Solver::Solve(*model);
		if (solution.verdict == Verdict::Lost) {
			check.lines.push_back(layout + "lost: no order of taps wins with " + std::to_string(model->Slots()) + " slots");
			++check.lost;
			continue;
		}
		if (solution.verdict == Verdict::Undecided) {
			check.lines.push_back(layout + "undecided after " + std::to_string(solution.plays) + " plays");
			++check.undecided;
			continue;
		}
		// The replay gets the file's text rather than the parsed level, so the game builds its
		// board from the same input the solver's model came from.
		const ReplayResult replay = ReplayTaps(text, number, mirror, solution.taps);
		if (!replay.won) {
			check.lines.push_back(layout + "replay mismatch: " + replay.problem);
			++check.mismatches;
			continue;
		}
		++check.winnable;
	}
	return check;
}

// The levels a sample solves: the first ten (the ones that teach) and then evenly
// spread over the rest, always the same ones.
std::vector<int> SampleLevels(int total, int sample) {
	// The result must rise strictly, as Verify searches it by halving. With 458 levels and a
	// sample of 20, ten are left to spread 44.8 apart: 55, 100 and so on up to 458. A sample under
	// ten still gives the first ten.
	std::vector<int> levels;
	for (int n = 1; n <= std::min(total, 10); ++n)
		levels.push_back(n);
	const int rest = std::max(0, sample - static_cast<int>(levels.size()));
	for (int i = 1; i <= rest; ++i) {
		const int n = 10 + static_cast<int>(std::lround(static_cast<double>(i) * (total - 10) / rest));
		// Rounding can give the same number twice when the sample is large, and this drops the
		// repeat.
		if (n > levels.back() && n <= total)
			levels.push_back(n);
	}
	return levels;
}

// Returns 0 when nothing was undecided, lost or mismatched, else 1. An undecided layout therefore
// fails the run as a lost one does.
int Verify(const Options& o) {
	const auto started = std::chrono::steady_clock::now();
	const int total = Generator::TotalLevels;
	std::vector<int> solved;
	if (o.sample > 0)
		solved = SampleLevels(total, o.sample);
	// A single level is solved whatever `--sample` says, and no other file is read.
	if (o.only > 0) {
		const LevelCheck c = CheckOne(o.dir, o.only, true);
		for (const std::string& line : c.lines)
			std::printf("%s\n", line.c_str());
		std::printf("Level_%d: %d winnable, %d undecided, %d lost, %d replay mismatches (%.2f s)\n", o.only, c.winnable,
			c.undecided, c.lost, c.mismatches,
			std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
		return c.undecided + c.lost + c.mismatches == 0 ? 0 : 1;
	}
	// One slot per level, sized before the threads start: workers need no lock, and the lines
	// print in level order however the threads finish.
	std::vector<LevelCheck> checks(static_cast<size_t>(total));
	ParallelFor(total, o.jobs, [&](int i) {
		const int number = i + 1;
		const bool solve = o.sample == 0 || std::binary_search(solved.begin(), solved.end(), number);
		checks[static_cast<size_t>(i)] = CheckOne(o.dir, number, solve);
	});
	LevelCheck sum;
	for (const LevelCheck& c : checks) {
		for (const std::string& line : c.lines)
			std::printf("%s\n", line.c_str());
		sum.winnable += c.winnable;
		sum.undecided += c.undecided;
		sum.lost += c.lost;
		sum.mismatches += c.mismatches;
	}
	const double seconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
	if (o.sample > 0)
		std::printf("%d files checked; %zu of them solved, %zu layouts: ", total, solved.size(), 2 * solved.size());
	else
		std::printf("%d files, %d layouts: ", total, 2 * total);
	std::printf("%d winnable, %d undecided, %d lost, %d replay mismatches (%.1f s)\n", sum.winnable, sum.undecided,
		sum.lost, sum.mismatches, seconds);
	std::fflush(stdout);
	return sum.undecided + sum.lost + sum.mismatches == 0 ? 0 : 1;
}

// `--out` goes before `--dir`. A folder that cannot be created is not reported here but shows up
// as files that cannot be written.
int Generate(const Options& o) {
	const std::string dir = !o.out.empty() ? o.out : !o.dir.empty() ? o.dir : DefaultDir;
	std::error_code ec;
	fs::create_directories(dir, ec);
	std::atomic<int> failed{0};
	std::atomic<int> onTarget{0};
	std::atomic<int> below{0};
	std::atomic<int> unsteered{0};
	const int count = o.only > 0 ? 1 : Generator::TotalLevels;
	ParallelFor(count, o.jobs, [&](int i) {
		const int number = o.only > 0 ? o.only : i + 1;
		const GeneratedLevel made = Generator::Make(number, o.seed);
		// Levels whose recipe asks for no number of slots are left out. For a recipe asking 4, a
		// level made with 4 is on target, one with 3 is below, and one with 0 is unsteered.
		if (made.recipe.fewestSlots > 0)
			++(made.fewestSlots == made.recipe.fewestSlots ? onTarget : made.fewestSlots > 0 ? below : unsteered);
		const fs::path path = LevelFilePath(dir, number);
		std::ofstream file(path, std::ios::binary | std::ios::trunc);
		file << WriteLevel(made.level);
		if (!file) {
			std::fprintf(stderr, "levels: %s cannot be written\n", path.string().c_str());
			++failed;
		}
	});
	std::printf("%d level files written to %s (seed %llu)\n", count, dir.c_str(),
		static_cast<unsigned long long>(o.seed));
	std::printf("levels made to need a number of slots: %d need it, %d fewer, %d made the plain way\n",
		onTarget.load(), below.load(), unsteered.load());
	return failed == 0 ? 0 : 1;
}

// The shipped levels when no --dir is given: in the working folder, else beside the
// binary or a few folders up from it (a build folder in the source tree).
std::string FindLevelDir() {
	std::error_code ec;
	if (fs::is_directory(DefaultDir, ec))
		return DefaultDir;
	std::error_code linkError;
	// Where this link does not exist, `linkError` is set and the loop below is skipped.
	fs::path dir = fs::read_symlink("/proc/self/exe", linkError).parent_path();
	// Tries the binary's own folder and up to three above it: from /a/b/c/d that is /a/b/c/d,
	// /a/b/c, /a/b and /a.
	for (int up = 0; !linkError && up < 4 && !dir.empty(); ++up, dir = dir.parent_path())
		if (fs::is_directory(dir / DefaultDir, ec))
			return (dir / DefaultDir).string();
	return DefaultDir;
}

}  // namespace

// Generate does not search for an existing folder as the others do, so without options it writes
// under the working folder. Parse has let through three commands, which leaves report for the last
// line.
int RunLevelsCommand(const std::vector<std::string>& args) {
	Options o = Parse(args);
	if (o.dir.empty())
		o.dir = o.command == "generate" ? DefaultDir : FindLevelDir();
	if (!o.error.empty()) {
		std::fprintf(stderr, "quillrow levels: %s\n", o.error.c_str());
		return 2;
	}
	if (o.command == "verify")
		return Verify(o);
	if (o.command == "generate")
		return Generate(o);
	return WriteReport(o.dir, o.out.empty() ? "levels_report" : o.out, o.jobs);
}

}  // namespace quillrow::levels
