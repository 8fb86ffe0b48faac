// The hand-made levels played to their end through the headless game, one row of
// tests/sim/play_levels.table each: the level, the cells tapped in order and the
// end. The runner feeds the sim its script a line at a time and reads the board
// back between the lines, so that each tap is made as soon as the board allows it
// (every walk ended, a boat with a free seat docked, a passenger on the cell)
// instead of after a wait tuned by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Sim.h"
#include "facts/GameFacts.h"

namespace quillrow {
namespace {

using Json = nlohmann::json;

struct PlayRow {
	int level = 0;
	std::vector<std::pair<int, int>> taps;
	std::string endPopup;
	int endCoins = 0;
};

std::vector<PlayRow> ReadTable() {
	std::vector<PlayRow> rows;
	std::ifstream in(std::string(QUILLROW_SOURCE_DIR) + "/tests/sim/play_levels.table");
	const std::regex rowPattern(R"(^\s*(\d+)\s*\|([^|]*)\|\s*(\w+)\s+(\d+)\s*$)");
	const std::regex cellPattern(R"(\((\d+),(\d+)\))");
	std::string line;
	while (std::getline(in, line)) {
		std::smatch m;
		if (line.empty() || line[0] == '#' || !std::regex_match(line, m, rowPattern))
			continue;
		PlayRow row{std::stoi(m[1]), {}, m[3], std::stoi(m[4])};
		const std::string cells = m[2];
		for (auto it = std::sregex_iterator(cells.begin(), cells.end(), cellPattern); it != std::sregex_iterator(); ++it)
			row.taps.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
		rows.push_back(std::move(row));
	}
	return rows;
}

// An input stream whose next line is asked for only when the sim has finished the
// one before (its output is flushed after every line), so the line may depend on it.
class LineFeed : public std::streambuf {
public:
	explicit LineFeed(std::function<std::optional<std::string>()> next) : _next(std::move(next)) {}

protected:
	int_type underflow() override {
		const std::optional<std::string> line = _next();
		if (!line)
			return traits_type::eof();
		_line = *line + "\n";
		setg(_line.data(), _line.data(), _line.data() + _line.size());
		return traits_type::to_int_type(_line[0]);
	}

private:
	std::function<std::optional<std::string>()> _next;
	std::string _line;
};

// A walk in progress, to a seat, to a slot, back home or out of a tunnel.
bool IsWalking(const Json& passenger) {
	const std::string state = passenger["state"];
	return state != "board" && state != "waiting" && state != "seated";
}

bool CanTap(const Json& board, const std::pair<int, int> cell) {
	bool standing = false;
	for (const Json& p : board["passengers"]) {
		if (IsWalking(p))
			return false;
		standing = standing || (p["state"] == "board" && p["x"] == cell.first && p["y"] == cell.second);
	}
	const Json& boats = board["boats"];
	if (!board["currentBoat"].is_number_integer())
		return false;  // the board is still being built
	const int current = board["currentBoat"];
	if (current < 0 || current >= static_cast<int>(boats.size()))
		return false;
	const Json& boat = boats[static_cast<size_t>(current)];
	return standing && boat["atPos"] == true && boat["aboard"] < SeatsPerBoat;
}

// Plays one row; Run returns the dump made once the end popup came, or null with
// the reason in Failure.
class LevelPlay {
public:
	explicit LevelPlay(const PlayRow& row) : _row(row) {}

	Json Run() {
		const CommandLine commandLine =
			ParseCommandLine({"sim", "--levels", std::string(QUILLROW_SOURCE_DIR) + "/tests/sim/levels/handmade"});
		// A fault in the runner's own reading ends the run with its reason.
		LineFeed feed([this]() -> std::optional<std::string> {
			try {
				return Next();
			} catch (const std::exception& error) {
				_failure = error.what();
				return std::nullopt;
			}
		});
		std::istream in(&feed);
		RunSim(commandLine, in, _out);
		return _done && _failure.empty() ? LastLine() : Json();
	}

	const std::string& Failure() const { return _failure; }

private:
	// A tap, or the end popup, that does not come within this long has failed.
	static constexpr double PatienceSeconds = 60;

	std::optional<std::string> Next() {
		if (_step < _setup.size())
			return _setup[_step++];
		if (!_failure.empty() || _done)
			return std::nullopt;
		if (!_asked) {
			_asked = true;
			return "dump time popups board";
		}
		_asked = false;
		// Everything since the last look: a line that failed (a tap on an empty cell),
		// then the dump.
		const std::string printed = _out.str();
		const Json seen = LastLine();
		_out.str("");
		if (!seen.is_object() || printed.find("{\"error\"") != std::string::npos) {
			_failure = "the sim printed " + printed;
			return std::nullopt;
		}
		const double now = seen["time"];
		if (_tap < _row.taps.size()) {
			const std::pair<int, int> cell = _row.taps[_tap];
			if (CanTap(seen["board"], cell)) {
				++_tap;
				_since = now;
				return "tap " + std::to_string(cell.first) + " " + std::to_string(cell.second);
			}
		} else {
			const Json& popups = seen["popups"];
			if (std::find(popups.begin(), popups.end(), _row.endPopup) != popups.end()) {
				_done = true;
				return "dump screen popups toast prefs board";
			}
		}
		if (now - _since > PatienceSeconds) {
			_failure = _tap < _row.taps.size()
				? "tap " + std::to_string(_tap + 1) + " never became possible"
				: "no " + _row.endPopup + " popup after the last tap";
			return std::nullopt;
		}
		return "wait 0.05";
	}

	// The last line the sim printed, read as JSON (null when it is not).
	Json LastLine() const {
		const std::string text = _out.str();
		const size_t end = text.find_last_not_of('\n');
		if (end == std::string::npos)
			return Json();
		const size_t begin = text.rfind('\n', end);
		const Json parsed = Json::parse(text.substr(begin == std::string::npos ? 0 : begin + 1, end + 1 - (begin == std::string::npos ? 0 : begin + 1)), nullptr, false);
		return parsed.is_discarded() ? Json() : parsed;
	}

	const PlayRow& _row;
	const std::vector<std::string> _setup = {"set CurrentLevel " + std::to_string(_row.level),
		"set LoadingLevel " + std::to_string(_row.level), "start", "wait 8", "board"};
	size_t _step = 0;
	size_t _tap = 0;
	bool _asked = false;
	bool _done = false;
	double _since = 0;
	std::string _failure;
	std::ostringstream _out;
};

// Failures name the row by its level.
void PrintTo(const PlayRow& row, std::ostream* out) { *out << "level " << row.level; }

class PlayLevel : public ::testing::TestWithParam<PlayRow> {};

TEST_P(PlayLevel, EndsAsTheTableSays) {
	const PlayRow& row = GetParam();
	LevelPlay play(row);
	const Json end = play.Run();
	ASSERT_EQ(play.Failure(), "");
	ASSERT_TRUE(end.is_object());
	EXPECT_EQ(end["screen"], "GamePlay");
	EXPECT_EQ(end["popups"], Json::array({row.endPopup}));
	EXPECT_TRUE(end["toast"].is_null()) << end["toast"];
	const Json& prefs = end["prefs"];
	EXPECT_EQ(prefs["CoinCount"], row.endCoins);
	EXPECT_EQ(prefs["CurrentLevel"], row.level + 1);
	EXPECT_EQ(prefs["LoadingLevel"], row.level + 1);
	for (const Json& boat : end["board"]["boats"])
		EXPECT_EQ(boat["aboard"], SeatsPerBoat) << boat;
	for (const Json& passenger : end["board"]["passengers"])
		EXPECT_EQ(passenger["state"], "seated") << passenger;
}

INSTANTIATE_TEST_SUITE_P(Table, PlayLevel, ::testing::ValuesIn(ReadTable()),
	[](const ::testing::TestParamInfo<PlayRow>& info) { return "level_" + std::to_string(info.param.level); });

}  // namespace
}  // namespace quillrow
