#include "app/DesktopApp.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "app/DesktopEvents.h"
#include "app/DesktopInput.h"
#include "app/GameScene.h"
#include "engine/World.h"
#include "platform/desktop/DesktopClock.h"
#include "platform/desktop/DesktopHaptics.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/DesktopPaths.h"
#include "platform/desktop/FileNotifications.h"
#include "platform/desktop/FileResources.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/desktop/SqlitePrefs.h"
#include "platform/fake/FakePrimaryAds.h"
#include "platform/fake/FakeSecondAds.h"
#include "progress/GeneralDataManager.h"
#include "render/DriverResidency.h"
#include "render/Letterbox.h"
#include "render/Renderer.h"
#include "render/SdlHandles.h"
#include "ui/GameManager.h"
#include "ui/LaunchScreen.h"

namespace quillrow {
namespace {

// SDL and its image and font parts, shut down in reverse when the app ends.
class SdlSession {
public:
	SdlSession() {
		_video = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
		if (!_video)
			_error = SDL_GetError();
		if (_video) {
			IMG_Init(IMG_INIT_PNG);
			_ttf = TTF_Init() == 0;
		}
	}
	SdlSession(const SdlSession&) = delete;
	SdlSession& operator=(const SdlSession&) = delete;
	~SdlSession() {
		if (_ttf)
			TTF_Quit();
		if (_video) {
			IMG_Quit();
			SDL_Quit();
		}
	}
	bool Ok() const { return _video; }
	const std::string& Error() const { return _error; }

private:
	bool _video = false;
	bool _ttf = false;
	std::string _error;
};

struct GlWindow {
	SdlWindow window;
	SdlGlContext context;
	GlDialect dialect = GlDialect::Desktop33;
};

// A window with an OpenGL 3.3 core context, or failing that OpenGL ES 3; the
// error text names what could not be had.
GlWindow OpenGlWindow(bool hidden, std::string& error) {
	struct Attempt {
		GlDialect dialect;
		int profile;
		int major, minor;
	};
	const Attempt attempts[] = {
		{GlDialect::Desktop33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
		{GlDialect::Es3, SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
	};
	for (const Attempt& a : attempts) {
		// Each kind of context needs the GL library chosen afresh (EGL picks its
		// configuration per kind).
		SDL_GL_UnloadLibrary();
		SDL_GL_ResetAttributes();
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
		SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
		SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
		Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
		if (hidden)
			flags |= SDL_WINDOW_HIDDEN;
		GlWindow w;
		w.dialect = a.dialect;
		w.window.reset(SDL_CreateWindow("Quillrow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
			DesktopApp::WindowWidth, DesktopApp::WindowHeight, flags));
		if (!w.window) {
			error = std::string("cannot open a window: ") + SDL_GetError() +
			        " (is a display available? For a picture without one, set SDL_VIDEODRIVER=offscreen)";
			return {};
		}
		w.context.reset(SDL_GL_CreateContext(w.window.get()));
		// Pin the driver now: a context of the wrong kind is dropped below and SDL would
		// unload its driver before the next try.
		DriverResidency::KeepLoaded();
		if (w.context) {
			SDL_GL_MakeCurrent(w.window.get(), w.context.get());
			// A context of the right kind but too old a version is no better than none.
			const int version = epoxy_gl_version();
			if (epoxy_is_desktop_gl() ? version >= 33 : version >= 30)
				return w;
		}
		error = std::string("this machine cannot make an OpenGL 3.3 or OpenGL ES 3 context (") + SDL_GetError() + ")";
	}
	return {};
}

bool SavePng(const std::string& file, glm::ivec2 size) {
	std::vector<std::uint8_t> pixels = Renderer::ReadFrame(size);
	SdlSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4,
		SDL_PIXELFORMAT_RGBA32));
	if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0) {
		std::fprintf(stderr, "quillrow: cannot write the screenshot '%s': %s\n", file.c_str(), SDL_GetError());
		return false;
	}
	return true;
}

// Opens the board on level file `level` as if the player had come from the home
// screen: the launch screen is ended first, so that its own hand-over to the home
// screen cannot later pull the player off the board.
void OpenLevel(World& world, int level) {
	world.Step(DesktopApp::ScreenshotFrameSeconds);  // the scene starts
	for (int i = 0; i < 240 && GeneralDataManager::ActiveScreen() != GeneralDataManager::Screens::Home; ++i) {
		if (i == 0)
			if (LaunchScreen* launch = world.FindFirst<LaunchScreen>())
				launch->LoadNextScreen();
		world.Step(DesktopApp::ScreenshotFrameSeconds);
	}
	// One frame on the home screen, as a player has, so that it comes up (the coin
	// panel with it) before the board takes over.
	world.Step(DesktopApp::ScreenshotFrameSeconds);
	// Both counters, so that the caption, the rewards and the locks agree with the board.
	GeneralDataManager::SetCurrentLevel(level);
	GeneralDataManager::SetLoadingLevel(level);
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Screen(GameManager::Screens::GamePlay);
}

}  // namespace

DesktopApp::DesktopApp(CommandLine commandLine, std::string argv0)
	: _commandLine(std::move(commandLine)), _argv0(std::move(argv0)) {}

int DesktopApp::Run() {
	const CommandLine& cl = _commandLine;
	const bool screenshot = !cl.screenshotFile.empty();

	const std::filesystem::path dataDir = DesktopPaths::FindDataDir(_argv0, cl.dataDir);
	if (dataDir.empty()) {
		std::fprintf(stderr, "quillrow: the game's assets folder was not found; name it with --data-dir DIR\n");
		return 1;
	}
	const std::filesystem::path userDir = DesktopPaths::UserDir(cl.userDir);
	if (userDir.empty())
		return 1;

	SdlSession sdl;
	if (!sdl.Ok()) {
		std::fprintf(stderr,
			"quillrow: cannot start the video system: %s (is a display available? For a picture without one, "
			"set SDL_VIDEODRIVER=offscreen)\n",
			sdl.Error().c_str());
		return 1;
	}
	std::string error;
	GlWindow gl = OpenGlWindow(screenshot, error);
	if (!gl.context) {
		std::fprintf(stderr, "quillrow: %s\n", error.c_str());
		return 1;
	}
	SDL_GL_SetSwapInterval(screenshot ? 0 : 1);
	Renderer renderer(gl.dialect, dataDir.string());
	if (!renderer.Ok()) {
		std::fprintf(stderr, "quillrow: %s\n", renderer.Error().c_str());
		return 1;
	}

	// The outside services. The World is made after them and goes before them.
	World* running = nullptr;
	SqlitePrefs prefs(userDir / "progress.sqlite");
	FileResources resources(dataDir);
	SdlAudio audio(dataDir, [&running] { return running ? running->Time() : 0.0; },
		screenshot ? SdlAudio::Device::Silent : SdlAudio::Device::Open);
	DesktopHaptics haptics;
	DesktopClock clock;
	DesktopLinks links;
	FileNotifications notifications(userDir, clock);
	// The ad networks are stand-ins that always deliver, until the desktop has its own.
	FakePrimaryAds ads;
	FakeSecondAds secondAds;
	Platform platform;
	platform.prefs = &prefs;
	platform.resources = &resources;
	platform.audio = &audio;
	platform.haptics = &haptics;
	platform.ads = &ads;
	platform.secondAds = &secondAds;
	platform.notifications = &notifications;
	platform.links = &links;
	platform.clock = &clock;

	// A screenshot always starts from the same seed: the same command, the same picture.
	World world(platform, screenshot ? 1 : static_cast<std::uint64_t>(SDL_GetPerformanceCounter()));
	running = &world;
	world.SetCanvasSize({1080, 1920});
	BuildGameScene(world);
	if (cl.level)
		OpenLevel(world, *cl.level);

	auto draw = [&] {
		int windowW = 0, windowH = 0, drawW = 0, drawH = 0;
		SDL_GetWindowSize(gl.window.get(), &windowW, &windowH);
		SDL_GL_GetDrawableSize(gl.window.get(), &drawW, &drawH);
		renderer.Draw(world, Letterbox(glm::vec2(windowW, windowH), world.CanvasSize()), {drawW, drawH});
		return glm::ivec2(drawW, drawH);
	};

	if (screenshot) {
		glm::ivec2 size(0);
		for (int frame = 0; frame < cl.frames; ++frame) {
			SDL_Event event;
			while (SDL_PollEvent(&event)) {
			}
			world.Step(ScreenshotFrameSeconds);
			audio.Pump();
			size = draw();
			// The last frame is read back before it is shown: the back buffer holds it.
			if (frame + 1 < cl.frames)
				SDL_GL_SwapWindow(gl.window.get());
		}
		glFinish();
		return SavePng(cl.screenshotFile, size) ? 0 : 1;
	}

	DesktopEvents events;
	Uint64 last = SDL_GetPerformanceCounter();
	const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
	for (bool open = true; open;) {
		SDL_Event event;
		while (SDL_PollEvent(&event)) {
			const DesktopEvents::Action action = events.Translate(event);
			switch (action.kind) {
			case DesktopEvents::Kind::Quit:
				GeneralDataManager::OnAppQuit();
				open = false;
				break;
			case DesktopEvents::Kind::Back: world.QueueBackKey(); break;
			case DesktopEvents::Kind::Click: {
				int windowW = 0, windowH = 0;
				SDL_GetWindowSize(gl.window.get(), &windowW, &windowH);
				const Letterbox box(glm::vec2(windowW, windowH), world.CanvasSize());
				if (box.Contains(action.windowPoint))
					DesktopInput::Click(world, box.WindowToCanvas(action.windowPoint));
				break;
			}
			case DesktopEvents::Kind::Pause:
				GeneralDataManager::OnAppPause();
				world.NotifyApplicationPause(true);
				break;
			case DesktopEvents::Kind::Resume: world.NotifyApplicationPause(false); break;
			case DesktopEvents::Kind::None: break;
			}
		}
		if (!open)
			break;
		const Uint64 now = SDL_GetPerformanceCounter();
		const double dt = std::min(static_cast<double>(now - last) / ticksPerSecond, MaxFrameSeconds);
		last = now;
		world.Step(dt);
		// The quit popup's "Yes" asks the app to close, as closing the window does.
		if (GameManager::IsQuitRequested()) {
			GeneralDataManager::OnAppQuit();
			break;
		}
		audio.Pump();
		draw();
		SDL_GL_SwapWindow(gl.window.get());
		if (events.IsMinimised())
			SDL_Delay(50);  // nothing is seen; do not spin
	}
	return 0;
}

}  // namespace quillrow
