// Reading and writing level files: what a damaged or hand-edited file is refused
// with, what is accepted, and that the writer's output reads back unchanged.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "facts/GameFacts.h"
#include "level/LevelFile.h"
#include "level/LevelInfo.h"
#include "platform/resources.h"

namespace quillrow {
namespace {

// A 3 x 2 level: three cells in front, two behind, one boat of colour 0 and one of
// colour 1 with a reserved seat. The same layout twice.
const std::string TinyLayout =
	R"([{"cellArray": [{"passengers": [{"color": 0}]}, {"passengers": [{"color": 1, "isReserved": true}]}, {"passengers": [{"color": 0}]}]},
		{"cellArray": [{"passengers": [{"color": 1}]}, {"passengers": []}]}])";

// The boats and the size come after both layouts in the parameter list, so a case that changes
// just one of those must first pass TinyLayout twice. The pieces are joined as raw JSON text and
// nothing is checked here, which lets a case plant a wrong type or an out-of-range number in one
// chosen place.
std::string TinyLevel(const std::string& cellMatrix = TinyLayout, const std::string& newCellMatrix = TinyLayout,
	const std::string& boats = R"([{"color": 0, "passengerCapacity": 3, "reservedCount": 0},
		{"color": 1, "passengerCapacity": 3, "reservedCount": 1}])",
	const std::string& size = R"("gridX": 3, "gridY": 2)") {
	// The size is a run of fields without braces of its own; the braces and the comma after it are
	// added here, so an override must not end in a comma.
	return "{" + size + R"(, "cellMatrix": )" + cellMatrix + R"(, "busConfigs": )" + boats
		+ R"(, "newCellMatrix": )" + newCellMatrix + "}";
}

// One layout row of the cells given, for cases that need their own layout.
std::string Row(const std::string& cells) {
	// The cells arrive as JSON objects already joined by commas: P0 + "," + P0 makes a row of two,
	// and "{}" makes a cell that lacks its passengers list.
	return R"({"cellArray": [)" + cells + "]}";
}
// Building blocks for hand-made layouts. P0 is an occupied tile, Empty a free one and Hole no tile
// at all. Tunnel carries two passengers because a tunnel with an empty queue is exempt from the
// rule about a free neighbour.
const std::string P0 = R"({"passengers": [{"color": 0}]})";
const std::string Empty = R"({"passengers": []})";
const std::string Hole = R"({"passengers": [], "isDisabled": true})";
const std::string Tunnel = R"({"passengers": [{"color": 0}, {"color": 0}], "isTunnel": true})";

// Every text is parsed under the name Level_9, so each expected message begins with that name.
struct RefusedCase {
	const char* name;
	std::string text;
	std::string error;  // the whole message, or its start when prefixOnly
	// Set where the text is not JSON at all: the message is then held to its opening words, and to
	// being one line of printable ASCII.
	bool prefixOnly = false;
};

// Numbers where an integer belongs, in every form the reader can meet: too large
// for a double (which the JSON library raises as an error of its own), too large
// for an int, a fraction. Each is refused naming the field; none escapes as an
// exception, which would end the game on every Play of the stored level.
TEST(ParseLevel, NumbersWhereAnIntegerBelongs) {
	struct Case {
		// Kept as text because it is spliced into the JSON as written; 1e400 has no finite double
		// to stand for it.
		const char* number;
		const char* error;  // empty: read as the integer `value`
		int value = 0;
	};
	// The values sit on edges. 2147483647 is the largest 32-bit int and 2147483648 is one past it;
	// 9007199254740993 is 2^53 + 1, which a double cannot hold exactly; 18446744073709551616 is
	// 2^64, one past the largest unsigned 64-bit integer. 1e30 is a whole number despite its
	// exponent, so it is refused for its range and not for its form.
	const Case cases[] = {
		{"1e400", "number too large to read (1e400)"},
		{"-1e400", "number too large to read (-1e400)"},
		{"1e30", "integer out of range"},
		{"9007199254740993", "integer out of range"},
		{"2147483648", "integer out of range"},
		{"-2147483649", "integer out of range"},
		{"18446744073709551616", "integer out of range"},
		{"1.5", "expected an integer, got a number with a fraction or exponent"},
		{"2147483647", "", 2147483647},
		{"-0", "", 0},
	};
	// Entry i names the field into which text i below puts the number, so the two lists must stay
	// in the same order.
	const std::vector<std::string> places = {"busConfigs[0].reservedCount", "busConfigs[0].passengerCapacity",
		"cellMatrix[1].cellArray[0].passengers[0].color"};
	for (const Case& c : cases) {
		const std::string number = c.number;
		// The third text swaps in a first layout of two one-cell rows and puts the number in the
		// second, hence cellMatrix[1].cellArray[0] in its place.
		const std::vector<std::string> texts = {
			TinyLevel(TinyLayout, TinyLayout, "[{\"color\": 0, \"reservedCount\": " + number + "}]"),
			TinyLevel(TinyLayout, TinyLayout, "[{\"color\": 0, \"reservedCount\": 0, \"passengerCapacity\": " + number + "}]"),
			TinyLevel("[" + Row(P0) + "," + Row("{\"passengers\": [{\"color\": " + number + "}]}") + "]"),
		};
		for (std::size_t i = 0; i < texts.size(); ++i) {
			// Declared outside the macro so that the result assigned inside it can still be
			// examined below.
			LevelLoad load;
			EXPECT_NO_THROW(load = ParseLevel(texts[i], "Level_9")) << number;
			if (*c.error) {
				EXPECT_EQ(load.error, "Level_9: " + places[i] + ": " + c.error) << number;
				EXPECT_EQ(load.level, nullptr);
			} else if (i == 1) {
				// An accepted number is read back from the capacity alone: 2147483647 fits an int
				// but is neither a colour (0 to 9) nor a count of reserved seats (0 to 3), so in
				// the other two texts it is refused on other grounds. The assertion leaves the
				// test before a null level could be dereferenced.
				ASSERT_TRUE(load.Ok()) << number << ": " << load.error;
				EXPECT_EQ(load.level->busConfigs[0].passengerCapacity, c.value) << number;
			}
		}
	}
	// The very first field, and one past what any integer type holds.
	EXPECT_EQ(ParseLevel(TinyLevel(TinyLayout, TinyLayout, "[]", R"("gridX": 1e400, "gridY": 2)"), "Level_9").error,
		"Level_9: gridX: number too large to read (1e400)");
	// The quoted number is cut at 40 characters: the 1 and 39 of its 400 zeros, then three dots.
	// The text holds no other field, so the bad number is also reported ahead of the missing ones.
	EXPECT_EQ(ParseLevel("{\"gridX\": 1" + std::string(400, '0') + "}", "Level_9").error,
		"Level_9: gridX: number too large to read (1" + std::string(39, '0') + "...)");
}

// Nesting no level needs is refused before anything walks it.
TEST(ParseLevel, RefusesDeepNesting) {
	// The nesting sits in a field that is no part of a level. Such fields are otherwise ignored,
	// but the depth limit covers them too.
	const std::string deep = "{\"gridX\": 3, \"notes\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
	const LevelLoad load = ParseLevel(deep, "Level_9");
	// Searching backwards from position 0 can match only at the start, so this asks for a prefix.
	// The failure output is trimmed because the path in the message grows with the depth.
	EXPECT_EQ(load.error.rfind("Level_9: notes[0][0]", 0), 0u) << load.error.substr(0, 80);
	EXPECT_THAT(load.error, ::testing::EndsWith(": nested deeper than 64 levels"));
}

TEST(ParseLevel, RefusesDamagedFilesNamingTheFileAndTheField) {
	// The tunnel is in the middle of a 3 x 3 block with a passenger on all four sides. A
	// three-cell row sits in the middle of the seven columns, at 2 to 4, and the front row is at y
	// = 3, so cell 1 of row 1 is the board cell 3,4 of the message.
	const std::string tunnelBoxedIn = "[" + Row(P0 + "," + P0 + "," + P0) + "," + Row(P0 + "," + Tunnel + "," + P0)
		+ "," + Row(P0 + "," + P0 + "," + P0) + "]";
	// One row more than the gridY of 2 that TinyLevel gives by default.
	const std::string threeRows = "[" + Row(P0) + "," + Row(P0) + "," + Row(P0) + "]";
	// One cell more than the board's seven columns. The message measures the row against that
	// width and not against the gridX of 3 in the same text.
	const std::string eightWide = "[" + Row(P0 + "," + P0 + "," + P0 + "," + P0 + "," + P0 + "," + P0 + "," + P0 + "," + P0) + "]";
	std::string longQueue = R"([{"cellArray": [{"isTunnel": true, "passengers": [)";
	// One passenger past the limit. The length follows the constant, but the expected message
	// spells out 41 and 40, so a change of the constant must be carried over there.
	for (int i = 0; i < MaxTunnelQueue + 1; ++i)
		longQueue += std::string(i == 0 ? "" : ",") + R"({"color": 0})";
	// Closes, from the inside out, the queue, the tunnel cell, the row's cells, the row and the
	// layout.
	longQueue += "]}]}]";
	// A load reports a single fault, so order matters where a text has two: the gridX and gridY
	// cases also have an empty boat list, yet the size is what gets named. A new case should hold
	// no fault that is found before the one it is about.
	const std::vector<RefusedCase> cases = {
		{"not JSON", "{\"gridX\": 3,", "Level_9: not valid JSON: ", true},
		{"control bytes stay off the message", "{\"gridX\": \x01\n}", "Level_9: not valid JSON: ", true},
		{"broken UTF-8 stays off the message", "{\"gridX\": \"\xff\"}", "Level_9: not valid JSON: ", true},
		{"a list at the top", "[]", "Level_9: expected an object holding the level, got a list"},
		{"missing field", R"({"gridX": 3, "cellMatrix": [], "busConfigs": [], "newCellMatrix": []})",
			"Level_9: gridY: missing"},
		{"wrong type deep down",
			TinyLevel(TinyLayout, "[" + Row(P0) + "," + Row(P0 + "," + P0 + R"(, {"passengers": [{"color": "red"}]})") + "]"),
			"Level_9: newCellMatrix[1].cellArray[2].passengers[0].color: expected an integer, got a string"},
		{"boolean written as a number", TinyLevel("[" + Row(R"({"passengers": [], "isTunnel": 1})") + "]"),
			"Level_9: cellMatrix[0].cellArray[0].isTunnel: expected true or false, got an integer"},
		{"fraction for an integer", TinyLevel(TinyLayout, TinyLayout, "[]", R"("gridX": 7.5, "gridY": 2)"),
			"Level_9: gridX: expected an integer, got a number with a fraction or exponent"},
		{"integer too big", TinyLevel(TinyLayout, TinyLayout, "[]", R"("gridX": 3000000000, "gridY": 2)"),
			"Level_9: gridX: integer out of range"},
		{"missing passengers list", TinyLevel("[" + Row("{}") + "]"), "Level_9: cellMatrix[0].cellArray[0].passengers: missing"},
		{"rows not a list", TinyLevel(R"({"cellArray": []})"), "Level_9: cellMatrix: expected a list, got an object"},
		{"boat without reservedCount", TinyLevel(TinyLayout, TinyLayout, R"([{"color": 0}])"),
			"Level_9: busConfigs[0].reservedCount: missing"},
		{"gridX too small", TinyLevel(TinyLayout, TinyLayout, "[]", R"("gridX": 0, "gridY": 2)"),
			"Level_9: gridX: 0 is out of range (1 to 11)"},
		{"gridX too large", TinyLevel(TinyLayout, TinyLayout, "[]", R"("gridX": 12, "gridY": 2)"),
			"Level_9: gridX: 12 is out of range (1 to 11)"},
		{"gridY too large", TinyLevel(TinyLayout, TinyLayout, "[]", R"("gridX": 3, "gridY": 21)"),
			"Level_9: gridY: 21 is out of range (1 to 20)"},
		{"no boats", TinyLevel(TinyLayout, TinyLayout, "[]"), "Level_9: busConfigs: no boats, a level needs at least one"},
		{"boat colour out of range", TinyLevel(TinyLayout, TinyLayout, R"([{"color": 10, "reservedCount": 0}])"),
			"Level_9: busConfigs[0].color: 10 is not a colour (0 to 9)"},
		{"too many reserved seats", TinyLevel(TinyLayout, TinyLayout, R"([{"color": 1, "reservedCount": 4}])"),
			"Level_9: busConfigs[0].reservedCount: 4 is out of range (0 to 3)"},
		{"negative reserved seats", TinyLevel(TinyLayout, TinyLayout, R"([{"color": 1, "reservedCount": -1}])"),
			"Level_9: busConfigs[0].reservedCount: -1 is out of range (0 to 3)"},
		{"passenger colour out of range", TinyLevel("[" + Row(P0 + R"(, {"passengers": [{"color": -1}]})") + "]"),
			"Level_9: cellMatrix[0].cellArray[1].passengers[0].color: -1 is not a colour (0 to 9)"},
		{"too many rows", TinyLevel(threeRows), "Level_9: cellMatrix: 3 rows, more than gridY = 2"},
		{"row wider than the board", TinyLevel(TinyLayout, eightWide),
			"Level_9: newCellMatrix[0].cellArray: 8 cells, wider than the board (7)"},
		{"tunnel boxed in, first layout",
			TinyLevel(tunnelBoxedIn, TinyLayout, R"([{"color": 0, "reservedCount": 0}])", R"("gridX": 3, "gridY": 3)"),
			"Level_9: cellMatrix[1].cellArray[1]: a tunnel with passengers needs an empty neighbour tile"
			" (board cell 3,4 has none)"},
		{"tunnel boxed in, second layout",
			TinyLevel(TinyLayout, tunnelBoxedIn, R"([{"color": 0, "reservedCount": 0}])", R"("gridX": 3, "gridY": 3)"),
			"Level_9: newCellMatrix[1].cellArray[1]: a tunnel with passengers needs an empty neighbour tile"
			" (board cell 3,4 has none)"},
		// A hole is no tile and the cells beside a short row are none either.
		{"tunnel whose only free side is a hole or off the row",
			TinyLevel(TinyLayout, "[" + Row(P0 + "," + P0 + "," + P0) + "," + Row(Hole + "," + Tunnel + "," + P0) + "]"),
			"Level_9: newCellMatrix[1].cellArray[1]: a tunnel with passengers needs an empty neighbour tile"
			" (board cell 3,4 has none)"},
		{"tunnel queue longer than its count pictures", TinyLevel(longQueue),
			"Level_9: cellMatrix[0].cellArray[0].passengers: 41 passengers, more than a tunnel holds (40)"},
	};
	for (const RefusedCase& c : cases) {
		const LevelLoad load = ParseLevel(c.text, "Level_9");
		EXPECT_EQ(load.level, nullptr) << c.name;
		EXPECT_FALSE(load.Ok()) << c.name;
		if (c.prefixOnly) {
			EXPECT_EQ(load.error.rfind(c.error, 0), 0u) << c.name << ": " << load.error;
			EXPECT_EQ(load.error.find('\n'), std::string::npos) << c.name;
			// Both bounds are needed whichever way char is signed: the byte 0xff is negative and
			// fails the first, or is 255 and fails the second.
			for (const char byte : load.error)
				EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << c.name << ": " << load.error;
		} else {
			EXPECT_EQ(load.error, c.error) << c.name;
		}
	}
}

struct AcceptedCase {
	const char* name;
	std::string text;
};

TEST(ParseLevel, AcceptsTheseLevels) {
	// Several of these are the near neighbours of refused cases. In the one with the tile behind
	// the tunnel, the last row has a single cell, which is centred on column 3 and so lies
	// directly behind the tunnel. The full-width case takes the largest gridX and gridY with a 3 x
	// 2 layout, so a layout need not fill its grid.
	const std::vector<AcceptedCase> cases = {
		{"the tiny level", TinyLevel()},
		{"an empty tunnel may be boxed in",
			TinyLevel("[" + Row(P0 + "," + P0 + "," + P0) + "," + Row(P0 + R"(, {"passengers": [], "isTunnel": true}, )" + P0)
				+ "," + Row(P0 + "," + P0 + "," + P0) + "]", TinyLayout, R"([{"color": 0, "reservedCount": 0}])",
				R"("gridX": 3, "gridY": 3)")},
		{"a front-row tunnel faces the exit row", TinyLevel("[" + Row(P0 + "," + Tunnel + "," + P0) + "]")},
		{"a tunnel facing an empty tile behind it",
			TinyLevel("[" + Row(P0 + "," + P0 + "," + P0) + "," + Row(P0 + "," + Tunnel + "," + P0) + "," + Row(Empty) + "]",
				TinyLayout, R"([{"color": 0, "reservedCount": 0}])", R"("gridX": 3, "gridY": 3)")},
		{"a hole with a colour nobody shows is still checked, and fine", TinyLevel("[" + Row(Hole) + "]")},
		{"fields of other names are ignored", TinyLevel(TinyLayout, TinyLayout,
			R"([{"color": 0, "reservedCount": 0, "note": "first boat"}])")},
		{"a full-width board", TinyLevel(TinyLayout, TinyLayout, R"([{"color": 0, "reservedCount": 0}])",
			R"("gridX": 11, "gridY": 20)")},
	};
	for (const AcceptedCase& c : cases) {
		const LevelLoad load = ParseLevel(c.text, "Level_9");
		EXPECT_TRUE(load.Ok()) << c.name << ": " << load.error;
		EXPECT_NE(load.level, nullptr) << c.name;
	}
}

TEST(ParseLevel, ReadsEveryFieldAndDefaultsTheOptionalOnes) {
	// The first boat leaves out its capacity, which must come back as SeatsPerBoat; the second
	// gives 5, which must be kept.
	const LevelLoad load = ParseLevel(TinyLevel(TinyLayout, TinyLayout, R"([{"color": 4, "reservedCount": 2},
		{"color": 1, "passengerCapacity": 5, "reservedCount": 0}])"), "Level_9");
	ASSERT_TRUE(load.Ok()) << load.error;
	const LevelInfo& level = *load.level;
	EXPECT_EQ(level.gridX, 3);
	EXPECT_EQ(level.gridY, 2);
	ASSERT_EQ(level.busConfigs.size(), 2u);
	EXPECT_EQ(level.busConfigs[0], (BusConfiguration{4, SeatsPerBoat, 2}));
	EXPECT_EQ(level.busConfigs[1], (BusConfiguration{1, 5, 0}));
	ASSERT_EQ(level.cellMatrix.size(), 2u);
	ASSERT_EQ(level.cellMatrix[0].cellArray.size(), 3u);
	// The file sets just the colour and isReserved, so the two remaining flags must default to
	// false.
	EXPECT_EQ(level.cellMatrix[0].cellArray[1].passengers, (std::vector<ColorClass>{{1, true, false, false}}));
	EXPECT_FALSE(level.cellMatrix[0].cellArray[1].isTunnel);
	EXPECT_FALSE(level.cellMatrix[0].cellArray[1].isDisabled);
	EXPECT_TRUE(level.cellMatrix[1].cellArray[1].passengers.empty());
}

TEST(WriteLevel, ReadsBackAsTheSameLevel) {
	LevelInfo level;
	level.gridX = 8;
	level.gridY = 3;
	// Each passenger flag and each cell flag is set on its own somewhere, so a flag that is
	// dropped or swapped with another shows up in the comparison. The empty last row must survive
	// as a row.
	level.newCellMatrix = {
		{{{{{2, false, true, false}}, false, false}, {{}, false, true}, {{{1, true, false, false}, {3, false, false, true}}, true, false}}},
		{{{{{0, false, false, true}}, false, false}}},
		{},
	};
	// Differs from the other layout in length and colour, so writing one in place of the other
	// would be noticed.
	level.cellMatrix = {{{{{{5, false, false, false}}, false, false}}}};
	level.busConfigs = {{2, 3, 0}, {1, 5, 1}, {9, 3, 3}};
	const std::string text = WriteLevel(level);
	const LevelLoad load = ParseLevel(text, "written");
	ASSERT_TRUE(load.Ok()) << load.error << "\n" << text;
	EXPECT_EQ(*load.level, level) << text;
	// The shipped form keeps false flags out, so a row stays readable on one line.
	EXPECT_EQ(text.find("false"), std::string::npos) << text;
	// The check also passes on the level in memory, without a trip through text; an empty string
	// means no fault was found.
	EXPECT_EQ(CheckLevel(level, "written"), "");
}

TEST(LevelResourcePath, IsTheFolderAndTheDecimalNumber) {
	EXPECT_EQ(LevelResourcePath(1), "LevelInfo/Level_1");
	EXPECT_EQ(LevelResourcePath(12), "LevelInfo/Level_12");
	EXPECT_EQ(LevelResourcePath(458), "LevelInfo/Level_458");
}

// Texts by path; every other request answers nothing.
class TextResources : public Resources {
public:
	explicit TextResources(std::map<std::string, std::string> texts) : _texts(std::move(texts)) {}
	// The map is keyed by std::string and has no lookup by view, hence the copy. A LoadedText
	// holds the text first and the error second, and one of the two is left empty here.
	LoadedText LoadText(std::string_view path) override {
		const auto found = _texts.find(std::string(path));
		if (found == _texts.end())
			return LoadedText{{}, std::string(path) + ": not found"};
		return LoadedText{found->second, {}};
	}
	// The callback runs before this returns, so a caller gets its answer within the call.
	void FindAssetsWithLabel(std::string_view, std::function<void(std::vector<std::string>)> done) override {
		done({});
	}
	void LoadAsset(std::string_view location, std::function<void(LoadedText)> done) override {
		done(LoadedText{{}, std::string(location) + ": not found"});
	}

private:
	std::map<std::string, std::string> _texts;
};

TEST(LoadLevelFile, NamesTheResourceWhenMissingAndTheFileWhenDamaged) {
	// Level 3 is left out on purpose, and level 2 is an object that is never closed.
	TextResources resources({{"LevelInfo/Level_1", TinyLevel()}, {"LevelInfo/Level_2", "{"}});
	const LevelLoad good = LoadLevelFile(resources, 1);
	EXPECT_TRUE(good.Ok()) << good.error;
	EXPECT_NE(good.level, nullptr);

	const LevelLoad damaged = LoadLevelFile(resources, 2);
	EXPECT_EQ(damaged.level, nullptr);
	EXPECT_EQ(damaged.error.rfind("Level_2: not valid JSON", 0), 0u) << damaged.error;

	const LevelLoad missing = LoadLevelFile(resources, 3);
	EXPECT_EQ(missing.level, nullptr);
	// The error from the resources comes through unchanged, with the full path, while a damaged
	// file is named by Level_2 alone.
	EXPECT_EQ(missing.error, "LevelInfo/Level_3: not found");
}

}  // namespace
}  // namespace quillrow
