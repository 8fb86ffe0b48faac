// Full screen and back on an X server with no window manager, the case where
// asking SDL for full screen leaves a cropped, offset picture in the old window.
// The test starts a virtual X server of its own and reads the window's real
// place and size from it, not from SDL (which believes its own request).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "app/DesktopFullscreen.h"

#ifdef QUILLROW_HAS_X11
#include <X11/Xlib.h>
#endif

namespace quillrow {
namespace {

#ifdef QUILLROW_HAS_X11

// A virtual X server on a free display, for the life of the test.
class VirtualDisplay {
public:
	VirtualDisplay() {
		int fds[2];
		if (pipe(fds) != 0)
			return;
		_pid = fork();
		if (_pid == 0) {
			close(fds[0]);
			const int quiet = open("/dev/null", O_WRONLY);
			dup2(quiet, 2);
			const std::string fd = std::to_string(fds[1]);
			execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
				static_cast<char*>(nullptr));
			_exit(127);
		}
		close(fds[1]);
		char buffer[16] = {};
		const ssize_t got = _pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
		close(fds[0]);
		if (got > 0)
			_name = ":" + std::string(buffer, static_cast<size_t>(got)).substr(0, std::string(buffer).find('\n'));
	}
	~VirtualDisplay() {
		if (_pid > 0) {
			kill(_pid, SIGTERM);
			waitpid(_pid, nullptr, 0);
		}
	}
	const std::string& Name() const { return _name; }

private:
	pid_t _pid = -1;
	std::string _name;
};

struct Geometry {
	int x = 0, y = 0, width = 0, height = 0;
	friend bool operator==(const Geometry&, const Geometry&) = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
	return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}

// Where the window really is on the X server.
Geometry RealGeometry(SDL_Window* window) {
	for (int i = 0; i < 20; ++i) {  // let the server and SDL catch up
		SDL_PumpEvents();
		SDL_Delay(10);
	}
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info))
		return {};
	Display* display = info.info.x11.display;
	XSync(display, False);
	XWindowAttributes attributes;
	XGetWindowAttributes(display, info.info.x11.window, &attributes);
	int x = 0, y = 0;
	Window child = 0;
	XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
	return {x, y, attributes.width, attributes.height};
}

TEST(DesktopFullscreen, WithoutAWindowManagerTheWindowCoversTheDisplayAndComesBack) {
	const VirtualDisplay display;
	if (display.Name().empty())
		GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
	setenv("DISPLAY", display.Name().c_str(), 1);
	setenv("SDL_VIDEODRIVER", "x11", 1);
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	SDL_Window* window =
		SDL_CreateWindow("fullscreen test", 300, 40, 540, 960, SDL_WINDOW_RESIZABLE);
	ASSERT_NE(window, nullptr) << SDL_GetError();
	const Geometry windowed = RealGeometry(window);
	EXPECT_FALSE(DesktopFullscreen::HasWindowManager(window));

	DesktopFullscreen fullscreen;
	fullscreen.Toggle(window);
	EXPECT_EQ(RealGeometry(window), (Geometry{0, 0, 1280, 1024})) << "the whole display, not a cropped picture";
	EXPECT_EQ(fullscreen.CurrentMode(), DesktopFullscreen::Mode::Borderless);
	fullscreen.Toggle(window);
	EXPECT_EQ(RealGeometry(window), windowed) << "the old place and size";
	EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);
	// And again: the second round trip is the same as the first.
	fullscreen.Toggle(window);
	EXPECT_EQ(RealGeometry(window), (Geometry{0, 0, 1280, 1024}));
	fullscreen.Toggle(window);
	EXPECT_EQ(RealGeometry(window), windowed);

	SDL_DestroyWindow(window);
	SDL_Quit();
}

#endif

}  // namespace
}  // namespace quillrow
