// The game in a browser page: main() builds the app from the page's address
// (page.js turns "?ads=off&level=7" into "--ads off --level 7") and hands the
// page's animation frames to it; the functions below are what the page calls
// with its events.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/web/WebApp.h"

namespace {

std::unique_ptr<quillrow::WebApp> app;

EM_BOOL OnAnimationFrame(double milliseconds, void*) {
	app->Frame(milliseconds / 1000.0);
	if (!app->HasQuit())
		return EM_TRUE;
	EM_ASM({ QuillrowPage.quit(); });
	return EM_FALSE;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void quillrow_web_pointer(int kind, double x, double y) {
	if (app)
		app->Pointer(static_cast<quillrow::WebApp::PointerKind>(kind), {static_cast<float>(x), static_cast<float>(y)});
}

EMSCRIPTEN_KEEPALIVE void quillrow_web_back() {
	if (app)
		app->BackKey();
}

EMSCRIPTEN_KEEPALIVE void quillrow_web_visible(int visible) {
	if (app)
		app->PageVisible(visible != 0);
}

namespace {

// A copy the page frees.
char* CopyForThePage(const std::string& text) {
	char* copy = static_cast<char*>(std::malloc(text.size() + 1));
	std::memcpy(copy, text.c_str(), text.size() + 1);
	return copy;
}

}  // namespace

// The probe's JSON; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* quillrow_web_probe(const char* pointName) {
	return CopyForThePage(app ? app->Probe(pointName ? pointName : "") : std::string("{}"));
}

// The reminders' list as text; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* quillrow_web_reminders() {
	return CopyForThePage(app ? app->ReminderList() : std::string());
}

}  // extern "C"

int main(int argc, char** argv) {
	std::vector<std::string> args;
	for (int i = 1; i < argc; ++i)
		args.emplace_back(argv[i]);
	quillrow::CommandLine commandLine = quillrow::ParseCommandLine(args);
	if (!commandLine.error.empty()) {
		// A mistyped address still plays: the game starts as if nothing were asked.
		std::printf("quillrow: %s; the page's address options are ignored\n", commandLine.error.c_str());
		commandLine = quillrow::CommandLine{};
	}
	app = std::make_unique<quillrow::WebApp>(std::move(commandLine));
	if (!app->Start()) {
		app.reset();
		EM_ASM({ QuillrowPage.failed(); });
		return 1;
	}
	EM_ASM({ QuillrowPage.started(); });
	emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
	// The page lives on after main: the app is kept for its frames and events.
	emscripten_exit_with_live_runtime();
	return 0;
}
