#include "engine/JsonRead.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quillrow {
namespace {

using Json = nlohmann::json;

// The longest piece of the file a message quotes.
constexpr std::size_t MaxQuoted = 40;

std::string Quote(std::string_view token) {
	const std::string line = OneLine(token.substr(0, MaxQuoted));
	return token.size() > MaxQuoted ? line + "..." : line;
}

// Builds the value as the parser reports it, and knows at every moment which
// field it is in, so a fault can be named.
class Builder final : public nlohmann::json_sax<Json> {
public:
	Json root;
	std::string error;

	bool null() override { return Add(Json(nullptr)); }
	bool boolean(bool value) override { return Add(Json(value)); }
	bool number_integer(number_integer_t value) override { return Add(Json(value)); }
	bool number_unsigned(number_unsigned_t value) override { return Add(Json(value)); }
	bool number_float(number_float_t value, const string_t&) override { return Add(Json(value)); }
	bool string(string_t& value) override { return Add(Json(std::move(value))); }
	bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }

	bool start_object(std::size_t) override { return Open(Json::object()); }
	bool key(string_t& name) override {
		_open.back().key = std::move(name);
		_open.back().inValue = true;
		return true;
	}
	bool end_object() override { return Close(); }
	bool start_array(std::size_t) override { return Open(Json::array()); }
	bool end_array() override { return Close(); }

	bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception& fault) override {
		// 406: a number beyond what a double holds (1e400); the other codes are
		// faults of the text's syntax.
		if (fault.id == 406)
			return Fail("number too large to read (" + Quote(lastToken) + ")");
		std::string_view message = fault.what();
		const std::size_t codeEnd = message.find("] ");
		if (codeEnd != std::string_view::npos)
			message.remove_prefix(codeEnd + 2);
		const std::string where = Path();
		error = "not valid JSON: " + OneLine(message) + (where.empty() ? "" : " (in " + where + ")");
		return false;
	}

private:
	struct Level {
		Json* container;
		std::string key;       // objects: the member being read
		bool inValue = false;  // objects: between a key and the end of its value
	};

	// Where a new value goes: the top, the end of a list, or the member just named.
	Json* Place(Json value) {
		if (_open.empty()) {
			root = std::move(value);
			return &root;
		}
		Level& level = _open.back();
		if (level.container->is_array()) {
			level.container->push_back(std::move(value));
			return &level.container->back();
		}
		level.inValue = false;
		Json& member = (*level.container)[level.key];
		member = std::move(value);
		return &member;
	}

	bool Add(Json value) {
		Place(std::move(value));
		return true;
	}

	bool Open(Json container) {
		if (static_cast<int>(_open.size()) >= MaxJsonDepth)
			return Fail("nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
		// The member stays named while its value is being read.
		const std::string key = _open.empty() ? std::string() : _open.back().key;
		Json* placed = Place(std::move(container));
		if (!_open.empty() && !_open.back().container->is_array()) {
			_open.back().key = key;
			_open.back().inValue = true;
		}
		_open.push_back(Level{placed, {}, false});
		return true;
	}

	bool Close() {
		_open.pop_back();
		if (!_open.empty())
			_open.back().inValue = false;
		return true;
	}

	bool Fail(const std::string& what) {
		const std::string where = Path();
		error = where.empty() ? what : where + ": " + what;
		return false;
	}

	// The dotted path of the value being read: a list names the element after its
	// last one (the one being read) at the deepest level, and its last one (an
	// open list or object) above that.
	std::string Path() const {
		std::string path;
		for (std::size_t i = 0; i < _open.size(); ++i) {
			const Level& level = _open[i];
			const bool deepest = i + 1 == _open.size();
			if (level.container->is_array()) {
				const std::size_t size = level.container->size();
				path += "[" + std::to_string(deepest || size == 0 ? size : size - 1) + "]";
			} else if (level.inValue) {
				path += (path.empty() ? "" : ".") + OneLine(level.key);
			}
		}
		return path;
	}

	std::vector<Level> _open;
};

}  // namespace

JsonRead ReadJson(std::string_view text) {
	Builder builder;
	const bool read = Json::sax_parse(text.begin(), text.end(), &builder);
	if (read)
		return JsonRead{std::move(builder.root), {}};
	return JsonRead{Json(), builder.error.empty() ? std::string("not valid JSON") : builder.error};
}

std::string DescribeJson(const Json& value) {
	switch (value.type()) {
	case Json::value_t::null: return "null";
	case Json::value_t::boolean: return "a boolean";
	case Json::value_t::string: return "a string";
	case Json::value_t::array: return "a list";
	case Json::value_t::object: return "an object";
	case Json::value_t::number_float: return "a number with a fraction or exponent";
	case Json::value_t::number_integer:
	case Json::value_t::number_unsigned: return "an integer";
	default: return "something else";
	}
}

bool ReadJsonInt(const Json& value, int& out, std::string& why) {
	constexpr auto Min = std::numeric_limits<int>::min();
	constexpr auto Max = std::numeric_limits<int>::max();
	if (value.is_number_unsigned()) {
		if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(Max)) {
			why = "integer out of range";
			return false;
		}
		out = static_cast<int>(value.get<std::uint64_t>());
		return true;
	}
	if (value.is_number_integer()) {
		const std::int64_t number = value.get<std::int64_t>();
		if (number < Min || number > Max) {
			why = "integer out of range";
			return false;
		}
		out = static_cast<int>(number);
		return true;
	}
	if (value.is_number_float()) {
		// A whole number written with an exponent or too long for the integer
		// types (99999999999999999999) reads as a double.
		const double number = value.get<double>();
		if (std::isfinite(number) && number == std::floor(number) && (number < Min || number > Max)) {
			why = "integer out of range";
			return false;
		}
	}
	why = "expected an integer, got " + DescribeJson(value);
	return false;
}

std::string OneLine(std::string_view text) {
	std::string line;
	line.reserve(text.size());
	for (const char c : text) {
		const auto byte = static_cast<unsigned char>(c);
		line += byte < 0x20 || byte >= 0x7f ? '?' : c;
	}
	return line;
}

}  // namespace quillrow
