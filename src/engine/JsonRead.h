#pragma once
// Reading JSON that comes from a file: a level, a sound record, the stored theme
// list. Such a text may be damaged or hand-edited in any way, so reading it never
// throws and never recurses without bound: a fault comes back as one line of plain
// text that names the field being read when it happened ("busConfigs[2].color:
// number too large to read (1e400)"), for the caller to put its file's name in
// front of.
//
// Nesting deeper than MaxJsonDepth is refused: no file of the game comes near it,
// and code that walks a value (printing it, comparing it) would otherwise recurse
// as deep as the file wants.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillrow {

constexpr int MaxJsonDepth = 64;

struct JsonRead {
	nlohmann::json value;  // null when the text could not be read
	std::string error;     // empty exactly when the text was read
	bool Ok() const { return error.empty(); }
};

// Parses a whole text.
JsonRead ReadJson(std::string_view text);

// What a value is, in the words of an error message ("a string", "an integer").
std::string DescribeJson(const nlohmann::json& value);

// A value where a 32-bit integer belongs: true with `out` set, or false with
// `why` saying what is wrong ("expected an integer, got a string", "integer out
// of range"). A whole number that does not fit (2147483648, 1e30) is out of
// range; a fraction is not an integer.
bool ReadJsonInt(const nlohmann::json& value, int& out, std::string& why);

// Keeps a text on one line of printable ASCII (other bytes become '?'), so that a
// message quoting a damaged file stays readable.
std::string OneLine(std::string_view text);

}  // namespace quillrow
