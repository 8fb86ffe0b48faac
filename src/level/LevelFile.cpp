/*
 * Turns level text into a checked LevelInfo, and a LevelInfo back into text. When loading, the
 * text is parsed as JSON, RecordReader copies it into a fresh record while checking field types,
 * and CheckLevel then tests ranges and both layouts on the finished record. The first fault met at
 * any stage ends the load and becomes the one-line error. Types come first because CheckLevel
 * works on the record and never sees the JSON. Writing builds the text by hand, which fixes the
 * order of fields and the line breaks.
 */
#include "level/LevelFile.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"
#include "level/LevelCatalogue.h"
#include "platform/resources.h"

namespace quillrow {
namespace {

using Json = nlohmann::json;

// Walks a parsed file into the record, keeping the dotted path of the field being
// read so that the first fault can be named exactly. Every Read* returns false once
// a fault is recorded; the caller then stops.
class RecordReader {
public:
	explicit RecordReader(std::string_view fileName) : _fileName(fileName) {}

	const std::string& Error() const { return _error; }

	// Only the first fault is kept; later calls leave _error alone. The constant false lets a
	// caller write "check || Fail(...)" and pass the result straight up. An empty path stands for
	// the file as a whole, so no field name is put in the message.
	bool Fail(const std::string& path, const std::string& what) {
		if (_error.empty())
			_error = _fileName + ": " + (path.empty() ? what : path + ": " + what);
		return false;
	}

	// The chain stops at the first part that fails, leaving the later fields at their defaults, so
	// a record that failed must be dropped, as ParseLevel does. Its order also decides which of
	// several faults is named: one in cellMatrix hides one in busConfigs.
	bool ReadLevel(const Json& root, LevelInfo& level) {
		if (!root.is_object())
			return Fail("", "expected an object holding the level, got " + DescribeJson(root));
		return ReadInt(root, "", "gridX", level.gridX)
			&& ReadInt(root, "", "gridY", level.gridY)
			&& ReadLayout(root, "cellMatrix", level.cellMatrix)
			&& ReadBoats(root, level.busConfigs)
			&& ReadLayout(root, "newCellMatrix", level.newCellMatrix);
	}

private:
	// A top-level field has an empty parent and gets no leading dot: "" and "gridX" give "gridX",
	// while "busConfigs[0]" and "color" give "busConfigs[0].color".
	static std::string Join(const std::string& parent, std::string_view name) {
		return parent.empty() ? std::string(name) : parent + "." + std::string(name);
	}
	static std::string Index(const std::string& parent, std::size_t index) {
		return parent + "[" + std::to_string(index) + "]";
	}

	// A required field: its value, or a recorded "missing".
	const Json* Field(const Json& object, const std::string& parent, std::string_view name) {
		// On a value that is not an object find() returns end(), which would be reported as
		// "missing". Callers therefore check the type first, so that the message names the real
		// fault.
		const auto found = object.find(name);
		if (found == object.end()) {
			Fail(Join(parent, name), "missing");
			return nullptr;
		}
		// Points into the parsed document, so it must not be used after that is gone.
		return &*found;
	}

	bool ReadIntValue(const Json& value, const std::string& path, int& out) {
		std::string why;
		return ReadJsonInt(value, out, why) || Fail(path, why);
	}

	bool ReadInt(const Json& object, const std::string& parent, std::string_view name, int& out) {
		const Json* const value = Field(object, parent, name);
		return value != nullptr && ReadIntValue(*value, Join(parent, name), out);
	}

	// A missing field leaves out untouched, so the default is whatever the record holds:
	// passengerCapacity stays at SeatsPerBoat. A field that is present must still read as an
	// integer.
	bool ReadOptionalInt(const Json& object, const std::string& parent, std::string_view name, int& out) {
		const auto found = object.find(name);
		return found == object.end() || ReadIntValue(*found, Join(parent, name), out);
	}

	// Booleans may be left out and then read as false.
	bool ReadFlag(const Json& object, const std::string& parent, std::string_view name, bool& out) {
		// Set before the lookup, so a missing flag gives false whatever out held before.
		out = false;
		const auto found = object.find(name);
		if (found == object.end())
			return true;
		// Nothing is converted: 0, 1 or "true" in quotes is a fault.
		if (!found->is_boolean())
			return Fail(Join(parent, name), "expected true or false, got " + DescribeJson(*found));
		out = found->get<bool>();
		return true;
	}

	// A null result means the fault is already recorded, by Field or here, so callers just return
	// false. An empty list is no fault.
	const Json* List(const Json& object, const std::string& parent, std::string_view name) {
		const Json* const value = Field(object, parent, name);
		if (value != nullptr && !value->is_array()) {
			Fail(Join(parent, name), "expected a list, got " + DescribeJson(*value));
			return nullptr;
		}
		return value;
	}

	bool ExpectObject(const Json& value, const std::string& path) {
		return value.is_object() || Fail(path, "expected an object, got " + DescribeJson(value));
	}

	// Only types are tested here. A colour of 12 passes and is refused later by CheckLayout.
	bool ReadPassenger(const Json& value, const std::string& path, ColorClass& out) {
		return ExpectObject(value, path)
			&& ReadInt(value, path, "color", out.color)
			&& ReadFlag(value, path, "isReserved", out.isReserved)
			&& ReadFlag(value, path, "isSecret", out.isSecret)
			&& ReadFlag(value, path, "isChained", out.isChained);
	}

	bool ReadCell(const Json& value, const std::string& path, PassengerClass& out) {
		if (!ExpectObject(value, path))
			return false;
		const Json* const passengers = List(value, path, "passengers");
		if (passengers == nullptr)
			return false;
		const std::string listPath = Join(path, "passengers");
		out.passengers.resize(passengers->size());
		for (std::size_t i = 0; i < passengers->size(); ++i)
			if (!ReadPassenger((*passengers)[i], Index(listPath, i), out.passengers[i]))
				return false;
		return ReadFlag(value, path, "isTunnel", out.isTunnel)
			&& ReadFlag(value, path, "isDisabled", out.isDisabled);
	}

	// name is both the field to look up and the start of every path below it, so a fault in either
	// layout reads like "newCellMatrix[2].cellArray[4].passengers[0].color".
	bool ReadLayout(const Json& root, std::string_view name, std::vector<CellMatrixClass>& out) {
		const Json* const rows = List(root, "", name);
		if (rows == nullptr)
			return false;
		out.resize(rows->size());
		for (std::size_t r = 0; r < rows->size(); ++r) {
			const std::string rowPath = Index(std::string(name), r);
			if (!ExpectObject((*rows)[r], rowPath))
				return false;
			const Json* const cells = List((*rows)[r], rowPath, "cellArray");
			if (cells == nullptr)
				return false;
			const std::string cellsPath = Join(rowPath, "cellArray");
			out[r].cellArray.resize(cells->size());
			for (std::size_t j = 0; j < cells->size(); ++j)
				if (!ReadCell((*cells)[j], Index(cellsPath, j), out[r].cellArray[j]))
					return false;
		}
		return true;
	}

	bool ReadBoats(const Json& root, std::vector<BusConfiguration>& out) {
		const Json* const boats = List(root, "", "busConfigs");
		if (boats == nullptr)
			return false;
		// Entries keep the order of the file, which is the order the boats arrive in.
		out.resize(boats->size());
		for (std::size_t i = 0; i < boats->size(); ++i) {
			const std::string path = Index("busConfigs", i);
			if (!ExpectObject((*boats)[i], path)
				|| !ReadInt((*boats)[i], path, "color", out[i].color)
				|| !ReadOptionalInt((*boats)[i], path, "passengerCapacity", out[i].passengerCapacity)
				|| !ReadInt((*boats)[i], path, "reservedCount", out[i].reservedCount))
				return false;
		}
		return true;
	}

	// A copy, because the string_view given to the constructor does not own its text.
	std::string _fileName;
	std::string _error;
};

// Both ends are included: 0 and 9 give "(0 to 9)".
std::string RangeText(int low, int high) {
	return "(" + std::to_string(low) + " to " + std::to_string(high) + ")";
}

// Returns the first fault, searching rows in order and cells left to right, or an empty text when
// there is none.
std::string CheckLayout(const LevelInfo& level, const bool isPlayingMirror, const std::string& prefix) {
	const std::string name = isPlayingMirror ? "newCellMatrix" : "cellMatrix";
	const std::vector<CellMatrixClass>& rows = level.GetCellData(isPlayingMirror);
	// The limit is the board's width, not gridX: with gridX = 5 a row of 7 cells still fits.
	const int width = level.BoardWidth();
	if (static_cast<int>(rows.size()) > level.gridY)
		return prefix + name + ": " + std::to_string(rows.size())
			+ " rows, more than gridY = " + std::to_string(level.gridY);
	for (std::size_t r = 0; r < rows.size(); ++r) {
		const std::string rowPath = name + "[" + std::to_string(r) + "].cellArray";
		const auto& cells = rows[r].cellArray;
		// Must come before RowOffset: a row of 9 cells on a board 7 wide would start at column (7
		// - 9) / 2 = -1.
		if (static_cast<int>(cells.size()) > width)
			return prefix + rowPath + ": " + std::to_string(cells.size())
				+ " cells, wider than the board (" + std::to_string(width) + ")";
		const int offset = LevelInfo::RowOffset(width, static_cast<int>(cells.size()));
		for (std::size_t j = 0; j < cells.size(); ++j) {
			const PassengerClass& cell = cells[j];
			const std::string cellPath = rowPath + "[" + std::to_string(j) + "]";
			// Runs before the skip below, so colours are checked even for passengers the board
			// ignores, such as those listed in a hole.
			for (std::size_t p = 0; p < cell.passengers.size(); ++p) {
				const int color = cell.passengers[p].color;
				if (color < 0 || color >= ColorCount)
					return prefix + cellPath + ".passengers[" + std::to_string(p) + "].color: "
						+ std::to_string(color) + " is not a colour " + RangeText(0, ColorCount - 1);
			}
			// The remaining rules concern tunnels that have someone to release. A hole counts as a
			// hole even when isTunnel is set.
			if (cell.isDisabled || !cell.isTunnel || cell.passengers.empty())
				continue;
			if (static_cast<int>(cell.passengers.size()) > MaxTunnelQueue)
				return prefix + cellPath + ".passengers: " + std::to_string(cell.passengers.size())
					+ " passengers, more than a tunnel holds (" + std::to_string(MaxTunnelQueue) + ")";
			// The tile lookup takes board cells, not layout positions. On a board 7 wide, cell 0
			// of a 5-cell row in layout row 0 is at x = (7 - 5) / 2 + 0 = 1, y = 0 + 3 = 3.
			const int x = offset + static_cast<int>(j);
			const int y = LevelInfo::BoardRow(static_cast<int>(r));
			// A tunnel in the first layout row passes through y - 1 = 2, the exit row, which
			// counts as empty across the whole board. Positions off the board, holes, other
			// tunnels and occupied cells do not count.
			const bool hasExit = level.IsEmptyTileAtBuild(isPlayingMirror, x - 1, y)
				|| level.IsEmptyTileAtBuild(isPlayingMirror, x + 1, y)
				|| level.IsEmptyTileAtBuild(isPlayingMirror, x, y - 1)
				|| level.IsEmptyTileAtBuild(isPlayingMirror, x, y + 1);
			if (!hasExit)
				return prefix + cellPath + ": a tunnel with passengers needs an empty neighbour tile"
					" (board cell " + std::to_string(x) + "," + std::to_string(y) + " has none)";
		}
	}
	return {};
}

// Leaving out false flags loses nothing, since ReadFlag reads a missing one as false. The
// passengers list is written even when empty, because ReadCell requires it.
void WriteCell(std::string& out, const PassengerClass& cell) {
	out += "{\"passengers\": [";
	for (std::size_t p = 0; p < cell.passengers.size(); ++p) {
		const ColorClass& passenger = cell.passengers[p];
		// The separator goes before each entry except the first, as JSON allows no trailing comma.
		out += p == 0 ? "" : ", ";
		out += "{\"color\": " + std::to_string(passenger.color);
		if (passenger.isReserved)
			out += ", \"isReserved\": true";
		if (passenger.isSecret)
			out += ", \"isSecret\": true";
		if (passenger.isChained)
			out += ", \"isChained\": true";
		out += "}";
	}
	out += "]";
	if (cell.isTunnel)
		out += ", \"isTunnel\": true";
	if (cell.isDisabled)
		out += ", \"isDisabled\": true";
	out += "}";
}

void WriteLayout(std::string& out, std::string_view name, const std::vector<CellMatrixClass>& rows) {
	out += "\t\"" + std::string(name) + "\": [";
	for (std::size_t r = 0; r < rows.size(); ++r) {
		out += r == 0 ? "\n\t\t{\"cellArray\": [" : ",\n\t\t{\"cellArray\": [";
		const auto& cells = rows[r].cellArray;
		for (std::size_t j = 0; j < cells.size(); ++j) {
			out += j == 0 ? "" : ", ";
			WriteCell(out, cells[j]);
		}
		out += "]}";
	}
	// No comma or line break follows the bracket, because WriteLevel continues differently after
	// each layout.
	out += rows.empty() ? "]" : "\n\t]";
}

}  // namespace

LevelLoad ParseLevel(const std::string_view text, const std::string_view fileName) {
	const JsonRead parsed = ReadJson(text);
	if (!parsed.Ok())
		return LevelLoad{nullptr, std::string(fileName) + ": " + parsed.error};
	const Json& root = parsed.value;
	auto level = std::make_shared<LevelInfo>();
	RecordReader reader(fileName);
	if (!reader.ReadLevel(root, *level))
		return LevelLoad{nullptr, reader.Error()};
	// CheckLevel already starts its text with the file name, so the fault is passed on unchanged.
	std::string fault = CheckLevel(*level, fileName);
	if (!fault.empty())
		return LevelLoad{nullptr, std::move(fault)};
	return LevelLoad{std::move(level), {}};
}

// The grid size is tested before the layouts because CheckLayout takes the board width and the row
// limit from it.
std::string CheckLevel(const LevelInfo& level, const std::string_view fileName) {
	const std::string prefix = std::string(fileName) + ": ";
	if (level.gridX < 1 || level.gridX > MaxBoardWidth)
		return prefix + "gridX: " + std::to_string(level.gridX) + " is out of range " + RangeText(1, MaxBoardWidth);
	if (level.gridY < 1 || level.gridY > MaxGridY)
		return prefix + "gridY: " + std::to_string(level.gridY) + " is out of range " + RangeText(1, MaxGridY);
	if (level.busConfigs.empty())
		return prefix + "busConfigs: no boats, a level needs at least one";
	for (std::size_t i = 0; i < level.busConfigs.size(); ++i) {
		// passengerCapacity gets no range check, as the board does not read it.
		const BusConfiguration& boat = level.busConfigs[i];
		const std::string path = prefix + "busConfigs[" + std::to_string(i) + "].";
		if (boat.color < 0 || boat.color >= ColorCount)
			return path + "color: " + std::to_string(boat.color) + " is not a colour " + RangeText(0, ColorCount - 1);
		if (boat.reservedCount < 0 || boat.reservedCount > MaxReservedCount)
			return path + "reservedCount: " + std::to_string(boat.reservedCount) + " is out of range "
				+ RangeText(0, MaxReservedCount);
	}
	// No layout flag is known here, so both layouts must pass. The second is looked at only when
	// the first has no fault.
	std::string fault = CheckLayout(level, false, prefix);
	if (fault.empty())
		fault = CheckLayout(level, true, prefix);
	return fault;
}

// Does not call CheckLevel: a record that breaks the rules is written too, and ParseLevel then
// refuses the text.
std::string WriteLevel(const LevelInfo& level) {
	std::string out = "{\n";
	out += "\t\"gridX\": " + std::to_string(level.gridX) + ",\n";
	out += "\t\"gridY\": " + std::to_string(level.gridY) + ",\n";
	WriteLayout(out, "cellMatrix", level.cellMatrix);
	out += ",\n\t\"busConfigs\": [";
	for (std::size_t i = 0; i < level.busConfigs.size(); ++i) {
		const BusConfiguration& boat = level.busConfigs[i];
		out += i == 0 ? "\n\t\t" : ",\n\t\t";
		out += "{\"color\": " + std::to_string(boat.color) + ", \"passengerCapacity\": "
			+ std::to_string(boat.passengerCapacity) + ", \"reservedCount\": "
			+ std::to_string(boat.reservedCount) + "}";
	}
	out += level.busConfigs.empty() ? "],\n" : "\n\t],\n";
	WriteLayout(out, "newCellMatrix", level.newCellMatrix);
	out += "\n}\n";
	return out;
}

std::string LevelResourcePath(const int levelNumber) {
	return LevelCatalogue::ResourcePath(levelNumber);
}

LevelLoad LoadLevelFile(Resources& resources, const int levelNumber) {
	const LoadedText loaded = resources.LoadText(LevelResourcePath(levelNumber));
	if (!loaded.Ok())
		return LevelLoad{nullptr, loaded.error};
	// Content faults carry the short name without the folder, so those of level 12 start with
	// "Level_12: ".
	return ParseLevel(loaded.text, "Level_" + std::to_string(levelNumber));
}

}  // namespace quillrow
