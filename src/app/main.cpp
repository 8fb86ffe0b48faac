// quillrow: the game in a window, with `sim` the headless driver, with `levels` the
// catalogue's tools.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopApp.h"
#include "app/RemindersCommand.h"
#include "app/Sim.h"
#include "engine/Version.h"
#include "levels/LevelsCommand.h"

int main(int argc, char** argv) {
	std::vector<std::string> args;
	// Starts at 1 because argv[0] is the program's name, not an argument.
	for (int i = 1; i < argc; ++i)
		args.emplace_back(argv[i]);
	const quillrow::CommandLine commandLine = quillrow::ParseCommandLine(args);
	if (!commandLine.error.empty()) {
		std::fprintf(stderr, "quillrow: %s\n%s", commandLine.error.c_str(), quillrow::UsageText());
		// A bad command line exits with 2 and prints the usage to stderr, while asking for help
		// prints it to stdout and exits with 0.
		return 2;
	}
	switch (commandLine.mode) {
	case quillrow::CommandLine::Mode::Help: std::fputs(quillrow::UsageText(), stdout); return 0;
	case quillrow::CommandLine::Mode::Version:
		// The string copy gives %s the terminating null it needs.
		std::printf("quillrow %s\n", std::string(quillrow::GameVersion()).c_str());
		return 0;
	case quillrow::CommandLine::Mode::Sim: return quillrow::RunSim(commandLine, std::cin, std::cout);
	case quillrow::CommandLine::Mode::Reminders: return quillrow::ListReminders(commandLine, std::cout);
	case quillrow::CommandLine::Mode::Levels: return quillrow::levels::RunLevelsCommand(commandLine.levelsArgs);
	// The one mode that leaves the switch; the others return from their case.
	case quillrow::CommandLine::Mode::Window: break;
	}
	// argc may be 0, and argv[0] is then null, which must not be turned into a std::string.
	quillrow::DesktopApp app(commandLine, argc > 0 ? argv[0] : "quillrow");
	return app.Run();
}
