#pragma once
// ScriptTable: the commands, calls and dump fields of the headless game, kept as
// a table that every subsystem fills with its own entries beside its own code.
//
// A script is one command a line ("tap 3 4", "call GameManager.HidePopUp",
// "dump coins lives"). The driver (the sim) owns the clock and the frame loop and
// answers the few commands that steer them; everything that belongs to a part of
// the game — its buttons, its state in the dump, its outside services — is
// registered here by that part, so the driver never grows a chain of cases.
//
// A handler that cannot do what the line asks throws ScriptError; the driver
// prints it as {"error": "line N: ..."} and reads on. A failed line takes no time.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillrow {

class World;

// Thrown by a command that cannot be carried out.
struct ScriptError {
	std::string Message;
};

// What a handler may ask of the driver.
class ScriptDriver {
public:
	virtual ~ScriptDriver() = default;
	virtual World& GetWorld() = 0;
	// Runs one frame of 1/60 s.
	virtual void Frame() = 0;
	// Has `start` built the scene?
	virtual bool IsStarted() const = 0;
	// Throws unless the scene has been built.
	void NeedStarted() const;
};

// The running single instance of a manager, for a handler that acts on it; an
// error before `start` or when the scene has none. `name` is the class's name.
template <class T>
T& ScriptInstance(ScriptDriver& driver, const char* name) {
	driver.NeedStarted();
	T* instance = T::Inst();
	if (!instance)
		throw ScriptError{std::string("the scene has no ") + name};
	return *instance;
}

// The words of one line after the command (or after the call's name), with the
// parsers every handler needs. Index 0 is the first argument.
class ScriptArgs {
public:
	ScriptArgs(std::string_view command, std::string_view line, std::vector<std::string_view> words,
		size_t first);

	size_t Count() const { return _words.size() - _first; }
	std::string_view operator[](size_t i) const { return _words[_first + i]; }
	// Throws "usage: COMMAND USAGE" unless there are exactly `count` arguments.
	void Need(size_t count, std::string_view usage) const;
	// Throws "usage: ..." unless there are at least `count` arguments.
	void NeedAtLeast(size_t count, std::string_view usage) const;
	// The line from argument i on, as written (inner blanks kept).
	std::string Rest(size_t i) const;
	int Int(size_t i) const;
	double Seconds(size_t i) const;  // a finite number
	bool Bool(size_t i) const;       // true | false
	// One of `choices`, or an error listing them.
	std::string_view OneOf(size_t i, std::initializer_list<std::string_view> choices) const;

private:
	std::string _command;
	std::string_view _line;
	std::vector<std::string_view> _words;
	size_t _first;
};

// The parsers, for drivers and tests; nothing for a malformed text.
std::optional<int> ParseScriptInt(std::string_view text);
std::optional<double> ParseScriptSeconds(std::string_view text);
std::optional<bool> ParseScriptBool(std::string_view text);
std::vector<std::string_view> SplitScriptWords(std::string_view line);

class ScriptTable {
public:
	using Handler = std::function<void(ScriptDriver&, const ScriptArgs&)>;
	using DumpField = std::function<nlohmann::ordered_json(ScriptDriver&)>;

	// `command ARGS...`; `usage` is shown with the errors.
	void AddCommand(std::string name, std::string usage, Handler run);
	// `call NAME ARGS...`: one of the game's own operations, by its class and name.
	void AddCall(std::string name, std::string usage, Handler run);
	// A field of `dump`; fields print in the order they were added. A field that is
	// not `inBareDump` prints only when a dump names it (a detail that few
	// scenarios look at).
	void AddDumpField(std::string name, DumpField dump, bool inBareDump = true);

	// Runs the command or call; false when the table has no such command.
	bool RunCommand(ScriptDriver& driver, std::string_view line, const std::vector<std::string_view>& words) const;
	// `call NAME ...`: throws for an unknown name.
	void RunCall(ScriptDriver& driver, std::string_view line, const std::vector<std::string_view>& words) const;
	// Every field, or only the named ones (in the order asked); throws for an unknown name.
	nlohmann::ordered_json Dump(ScriptDriver& driver, const std::vector<std::string_view>& names) const;

private:
	struct Entry {
		std::string usage;
		Handler run;
	};
	std::map<std::string, Entry, std::less<>> _commands;
	std::map<std::string, Entry, std::less<>> _calls;
	struct Field {
		std::string name;
		DumpField dump;
		bool inBareDump = true;
	};
	std::vector<Field> _fields;
};

}  // namespace quillrow
