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

// What one round of toggles shows, read in a child process: SDL's video start
// leaves allocations of the system's libraries behind (D-Bus) that the leak
// checker would blame on the test, and a child that ends with _exit is not checked.
struct Observed {
	bool connected = false;  // SDL's X11 driver reached the virtual server at all
	bool started = false;
	bool hasWindowManager = true;
	Geometry windowed, full, back, fullAgain, backAgain;
	DesktopFullscreen::Mode fullMode = DesktopFullscreen::Mode::Windowed;
	bool borderlessAfter = true;
};

Observed ObserveToggles(const std::string& displayName) {
	int fds[2];
	Observed seen;
	if (pipe(fds) != 0)
		return seen;
	const pid_t child = fork();
	if (child == 0) {
		close(fds[0]);
		Observed o;
		setenv("DISPLAY", displayName.c_str(), 1);
		setenv("SDL_VIDEODRIVER", "x11", 1);
		SDL_Window* window = nullptr;
		for (int attempt = 0; attempt < 5 && !window; ++attempt) {
			if (attempt > 0) {
				SDL_Quit();
				usleep(200000);
			}
			o.connected = SDL_Init(SDL_INIT_VIDEO) == 0;
			if (o.connected)
				window = SDL_CreateWindow("fullscreen test", 300, 40, 540, 960, SDL_WINDOW_RESIZABLE);
		}
		if (window) {
			o.started = true;
			o.windowed = RealGeometry(window);
			o.hasWindowManager = DesktopFullscreen::HasWindowManager(window);
			DesktopFullscreen fullscreen;
			fullscreen.Toggle(window);
			o.full = RealGeometry(window);
			o.fullMode = fullscreen.CurrentMode();
			fullscreen.Toggle(window);
			o.back = RealGeometry(window);
			o.borderlessAfter = (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) != 0;
			fullscreen.Toggle(window);
			o.fullAgain = RealGeometry(window);
			fullscreen.Toggle(window);
			o.backAgain = RealGeometry(window);
		}
		const ssize_t written = write(fds[1], &o, sizeof o);
		_exit(written == static_cast<ssize_t>(sizeof o) ? 0 : 1);
	}
	close(fds[1]);
	if (child > 0 && read(fds[0], &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen))
		seen = Observed{};
	close(fds[0]);
	if (child > 0)
		waitpid(child, nullptr, 0);
	return seen;
}

TEST(DesktopFullscreen, WithoutAWindowManagerTheWindowCoversTheDisplayAndComesBack) {
	const VirtualDisplay display;
	if (display.Name().empty())
		GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
	const Observed seen = ObserveToggles(display.Name());
	// Seen on a machine busy with many servers at once: the new server turns every
	// client away. That is the machine, not the toggle under test.
	if (!seen.connected)
		GTEST_SKIP() << "the virtual X server " << display.Name() << " took no connection";
	ASSERT_TRUE(seen.started) << "no window on the virtual display";
	EXPECT_FALSE(seen.hasWindowManager);
	const Geometry wholeDisplay{0, 0, 1280, 1024};
	EXPECT_EQ(seen.full, wholeDisplay) << "the whole display, not a cropped picture";
	EXPECT_EQ(seen.fullMode, DesktopFullscreen::Mode::Borderless);
	EXPECT_EQ(seen.back, seen.windowed) << "the old place and size";
	EXPECT_FALSE(seen.borderlessAfter) << "the border comes back";
	// And again: the second round trip is the same as the first.
	EXPECT_EQ(seen.fullAgain, wholeDisplay);
	EXPECT_EQ(seen.backAgain, seen.windowed);
}

#endif

}  // namespace
}  // namespace quillrow
