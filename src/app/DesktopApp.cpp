#include "app/DesktopApp.h"

#include <cstdio>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <optional>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "app/AppStart.h"
#include "app/DesktopEvents.h"
#include "app/DesktopFullscreen.h"
#include "app/DesktopInput.h"
#include "app/FramePacer.h"
#include "app/GameScene.h"
#include "app/StartPopup.h"
#include "board/GamePlay3D.h"
#include "engine/World.h"
#include "platform/desktop/DesktopAds.h"
#include "platform/desktop/DesktopClock.h"
#include "platform/desktop/DesktopHaptics.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/DesktopPaths.h"
#include "platform/desktop/FileNotifications.h"
#include "platform/desktop/FileResources.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/desktop/SqlitePrefs.h"
#include "progress/GeneralDataManager.h"
#include "render/DriverResidency.h"
#include "render/Letterbox.h"
#include "render/Renderer.h"
#include "render/SdlHandles.h"
#include "render/TextCache.h"
#include "ui/FeatureCards.h"
#include "ui/GameManager.h"
#include "ui/LaunchScreen.h"

namespace quillrow {


namespace {

// The software renderer (Mesa's) allocates its vertex buffers for every draw and
// frees them after it, several megabytes a frame. With the C library's defaults the
// freed top of the heap goes back to the system at once and the next draw faults
// every page of it in again: a third of a frame's time spent in the kernel on a
// large board. Keeping freed memory (it is reused by the next frame) and serving
// such blocks from the heap costs no more than the peak the frame reaches anyway.
void KeepFreedMemoryForTheNextFrame() {
#if defined(__GLIBC__)
	constexpr int KeptBytes = 256 << 20;     // never hand the heap's free top back below this
	constexpr int MappedBlockBytes = 32 << 20;  // blocks this large and larger get their own mapping
	mallopt(M_TRIM_THRESHOLD, KeptBytes);
	mallopt(M_MMAP_THRESHOLD, MappedBlockBytes);
#endif
}

struct GlWindow {
	SdlWindow window;
	SdlGlContext context;
	GlDialect dialect = GlDialect::Desktop33;
};

// A window with an OpenGL 3.3 core context, or failing that OpenGL ES 3; the
// error text names what could not be had.
GlWindow OpenGlWindow(glm::ivec2 size, bool hidden, std::string& error) {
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
			size.x, size.y, flags));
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

// The window's icon, from the data folder; a window without one is no failure.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& dataDir) {
	SdlSurface icon(IMG_Load((dataDir / "UI" / "AppIcon128.png").string().c_str()));
	if (icon)
		SDL_SetWindowIcon(window, icon.get());
}

// True when SDL fell back to a video driver that shows nothing although the
// player did not ask for one: there is no display to open a window on.
bool HasNoDisplay() {
	const char* driver = SDL_GetCurrentVideoDriver();
	const char* asked = SDL_getenv("SDL_VIDEODRIVER");
	if (!driver || (asked && *asked))
		return false;
	const std::string name(driver);
	return name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

namespace {

// Carries out what one window event meant; false once it has quit the app.
bool HandleAction(const DesktopEvents::Action& action, World& world, SDL_Window* window,
	DesktopFullscreen& fullscreen, Renderer& renderer, bool& paused) {
	switch (action.kind) {
	case DesktopEvents::Kind::Quit:
		GeneralDataManager::OnAppQuit();
		return false;
	case DesktopEvents::Kind::Back: world.QueueBackKey(); break;
	case DesktopEvents::Kind::ToggleFullscreen: fullscreen.Toggle(window); break;
	case DesktopEvents::Kind::Click: {
		int windowW = 0, windowH = 0;
		SDL_GetWindowSize(window, &windowW, &windowH);
		const Letterbox box(glm::vec2(windowW, windowH), world.CanvasSize());
		if (!paused && box.Contains(action.windowPoint))
			DesktopInput::Click(world, box.WindowToCanvas(action.windowPoint));
		break;
	}
	case DesktopEvents::Kind::Pause:
		GeneralDataManager::OnAppPause();
		world.NotifyApplicationPause(true);
		paused = true;
		renderer.SetPaused(true);
		break;
	case DesktopEvents::Kind::Resume:
		world.NotifyApplicationPause(false);
		paused = false;
		renderer.SetPaused(false);
		break;
	case DesktopEvents::Kind::None: break;
	}
	return true;
}

}  // namespace

// The window, its picture and the game in it, for the two ways of running them.
struct DesktopApp::Frame {
	GlWindow& gl;
	DesktopFullscreen& fullscreen;
	Renderer& renderer;
	World& world;
	SdlAudio& audio;
	bool screenshot = false;
	bool softwareRenderer = false;

	// Draws the World into the window, letterboxed; the drawable's size.
	glm::ivec2 Draw() {
		int windowW = 0, windowH = 0, drawW = 0, drawH = 0;
		SDL_GetWindowSize(gl.window.get(), &windowW, &windowH);
		SDL_GL_GetDrawableSize(gl.window.get(), &drawW, &drawH);
		const Letterbox box(glm::vec2(windowW, windowH), world.CanvasSize());
		// The game's screen is the letterboxed picture, and no notch covers any of it.
		const glm::ivec4 picture = box.PixelViewport(glm::vec2(drawW, drawH));
		world.SetScreen(glm::vec2(picture.z, picture.w), glm::vec4(0, 0, picture.z, picture.w));
		int mouseX = 0, mouseY = 0;
		const Uint32 buttons = SDL_GetMouseState(&mouseX, &mouseY);
		const glm::vec2 mouse(static_cast<float>(mouseX), static_cast<float>(mouseY));
		const bool over = !screenshot && (SDL_GetWindowFlags(gl.window.get()) & SDL_WINDOW_MOUSE_FOCUS) &&
		                  box.Contains(mouse);
		renderer.SetPointer(over ? std::optional<glm::vec2>(box.WindowToCanvas(mouse)) : std::nullopt,
			(buttons & SDL_BUTTON_LMASK) != 0);
		// Smooth edges where they are afforded, for the picture's size now (a window
		// can be resized); a screenshot draws every frame as the window would.
		renderer.SetSmoothEdges(SmoothEdges::Afforded(softwareRenderer, screenshot, {picture.z, picture.w}));
		renderer.Draw(world, box, {drawW, drawH});
		return glm::ivec2(drawW, drawH);
	}
};

DesktopApp::DesktopApp(CommandLine commandLine, std::string argv0)
	: _commandLine(std::move(commandLine)), _argv0(std::move(argv0)) {}

int DesktopApp::Run() {
	const CommandLine& cl = _commandLine;
	KeepFreedMemoryForTheNextFrame();
	const bool screenshot = !cl.screenshotFile.empty();

	Folders folders;
	std::optional<SdlSession> sdl;
	if (const std::optional<int> failed = CheckStart(folders, sdl))
		return *failed;
	std::string error;
	GlWindow gl = OpenGlWindow({cl.windowWidth, cl.windowHeight}, screenshot, error);
	if (!gl.context) {
		std::fprintf(stderr, "quillrow: %s\n", error.c_str());
		return 1;
	}
	// Full screen is entered once the window is up, the way F11 enters it, so that it
	// works with or without a window manager.
	DesktopFullscreen fullscreen;
	if (!screenshot && cl.fullscreen.value_or(false))
		fullscreen.Toggle(gl.window.get());
	SDL_GL_SetSwapInterval(screenshot || cl.uncapped ? 0 : 1);
	SetWindowIcon(gl.window.get(), folders.data);
	Renderer renderer(gl.dialect, folders.data.string());
	if (!renderer.Ok()) {
		std::fprintf(stderr, "quillrow: %s\n", renderer.Error().c_str());
		return 1;
	}
	const char* driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
	const bool softwareRenderer = SmoothEdges::IsSoftwareRenderer(driver ? driver : "");

	// The outside services. The World is made after them and goes before them.
	World* running = nullptr;
	SqlitePrefs prefs(folders.user / "progress.sqlite");
	FileResources resources(folders.data);
	SdlAudio audio(folders.data, [&running] { return running ? running->Time() : 0.0; },
		screenshot || cl.mute ? SdlAudio::Device::Silent : SdlAudio::Device::Open);
	DesktopHaptics haptics;
	DesktopClock clock;
	DesktopLinks links;
	FileNotifications notifications(folders.user, clock);
	// Simulated ad networks; none in a screenshot unless asked for, so that a picture
	// does not depend on what the last run stored.
	const DesktopAdsMode adsMode = cl.ads.value_or(!screenshot) ? DesktopAdsMode::Simulated : DesktopAdsMode::Off;
	DesktopPrimaryAds ads(adsMode);
	DesktopSecondAds secondAds(adsMode);
	const Platform platform =
		MakePlatform(prefs, resources, audio, haptics, ads, secondAds, notifications, links, clock);

	// A screenshot always starts from the same seed: the same command, the same picture.
	World world(platform, screenshot ? 1 : static_cast<std::uint64_t>(SDL_GetPerformanceCounter()));
	running = &world;
	if (const std::optional<int> failed = OpenFirstScene(world))
		return *failed;
	Frame frame{gl, fullscreen, renderer, world, audio, screenshot, softwareRenderer};
	return screenshot ? RunScreenshot(frame) : RunWindow(frame);
}

std::optional<int> DesktopApp::CheckStart(Folders& folders, std::optional<SdlSession>& sdl) const {
	const CommandLine& cl = _commandLine;
	folders.data = DesktopPaths::FindDataDir(_argv0, cl.dataDir);
	if (folders.data.empty()) {
		std::fprintf(stderr, "quillrow: the game's assets folder was not found; name it with --data-dir DIR\n");
		return 1;
	}
	folders.user = DesktopPaths::UserDir(cl.userDir);
	if (folders.user.empty())
		return 1;

	sdl.emplace();
	if (!sdl->Ok()) {
		std::fprintf(stderr,
			"quillrow: cannot start the video system: %s (is a display available? For a picture without one, "
			"set SDL_VIDEODRIVER=offscreen)\n",
			sdl->Error().c_str());
		return 1;
	}
	if (const std::string fonts = TextCache::MissingFontsError(folders.data.string()); !fonts.empty()) {
		std::fprintf(stderr, "quillrow: %s\n", fonts.c_str());
		return 1;
	}
	if (cl.screenshotFile.empty() && HasNoDisplay()) {
		std::fprintf(stderr,
			"quillrow: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
			"start the game from a desktop session\n");
		return 1;
	}
	return std::nullopt;
}

std::optional<int> DesktopApp::OpenFirstScene(World& world) const {
	const CommandLine& cl = _commandLine;
	world.SetCanvasSize({1080, 1920});
	BuildGameScene(world);
	// The feature cards teach in the window; a screenshot shows one only when asked,
	// so that a picture does not depend on what the last run stored.
	if (FeatureCards* cards = FeatureCards::Inst()) {
		cards->SetTeaching(cl.cards.value_or(cl.screenshotFile.empty()));
		if (!cl.card.empty()) {
			const std::optional<FeatureCards::Feature> feature = FeatureCards::FeatureFromName(cl.card);
			if (!feature) {
				std::fprintf(stderr, "quillrow: there is no feature card called '%s'\n", cl.card.c_str());
				return 2;
			}
			cards->Show(*feature);
		}
	}
	if (cl.theme)
		GeneralDataManager::SetCurrentTheme(*cl.theme);
	if (cl.level)
		OpenLevel(world, *cl.level, ScreenshotFrameSeconds);
	if (!cl.popup.empty()) {
		const std::optional<Popup> popup = GeneralDataManager::PopupFromName(cl.popup);
		if (!popup) {
			std::fprintf(stderr, "quillrow: there is no popup called '%s'\n", cl.popup.c_str());
			return 2;
		}
		if (!cl.level)
			ReachHomeScreen(world, ScreenshotFrameSeconds);
		OpenStartPopup(world, *popup, DesktopApp::ScreenshotFrameSeconds);
	}
	return std::nullopt;
}

int DesktopApp::RunScreenshot(Frame& frame) const {
	const CommandLine& cl = _commandLine;
	frame.renderer.SetPaused(cl.paused);
	glm::ivec2 size(0);
	for (int i = 0; i < cl.frames; ++i) {
		SDL_Event event;
		while (SDL_PollEvent(&event)) {
		}
		// The win's burst over the board, once it is built (the rules are not asked).
		if (cl.celebrate && i == 60)
			if (GamePlay3D* board = GamePlay3D::Inst())
				for (const Ref<Node>& effect : board->levelCompPart)
					if (Node* node = effect.Get())
						node->PlayEffect();
		frame.world.Step(ScreenshotFrameSeconds);
		frame.audio.Pump();
		size = frame.Draw();
		// The last frame is read back before it is shown: the back buffer holds it.
		if (i + 1 < cl.frames)
			SDL_GL_SwapWindow(frame.gl.window.get());
	}
	glFinish();
	if (cl.stats) {
		const Renderer::FrameStats& stats = frame.renderer.LastFrameStats();
		std::printf("last frame: %d draw calls (%d of the 3-D scene), %d model copies, %d triangles, %d models out of "
		            "sight\n",
			stats.drawCalls, stats.sceneDrawCalls, stats.instances, stats.triangles, stats.culled);
	}
	return SavePng(cl.screenshotFile, size) ? 0 : 1;
}

int DesktopApp::RunWindow(Frame& frame) const {
	const CommandLine& cl = _commandLine;
	World& world = frame.world;
	SDL_Window* const window = frame.gl.window.get();
	DesktopEvents events;
	SDL_DisplayMode mode{};
	const int display = SDL_GetWindowDisplayIndex(window);
	FramePacer pacer(SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0);
	const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
	auto seconds = [ticksPerSecond] { return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond; };
	double last = seconds();
	bool paused = false;  // the window has lost the focus: the game stands still until it returns
	double statsSince = last;
	int statsFrames = 0;
	for (bool open = true; open;) {
		SDL_Event event;
		// Away from the window nothing moves: wait for the next event rather than spin.
		bool have = paused ? SDL_WaitEventTimeout(&event, 250) != 0 : SDL_PollEvent(&event) != 0;
		for (; have; have = SDL_PollEvent(&event) != 0)
			open = HandleAction(events.Translate(event), world, window, frame.fullscreen, frame.renderer, paused) && open;
		if (!open)
			break;
		const double now = seconds();
		const double dt = std::min(now - last, MaxFrameSeconds);
		last = now;
		if (!paused)
			world.Step(dt);
		// The quit popup's "Yes" asks the app to close, as closing the window does.
		if (GameManager::IsQuitRequested()) {
			GeneralDataManager::OnAppQuit();
			break;
		}
		frame.audio.Pump();
		frame.Draw();
		SDL_GL_SwapWindow(window);
		if (cl.stats) {
			++statsFrames;
			if (now - statsSince >= 1.0) {
				const Renderer::FrameStats& stats = frame.renderer.LastFrameStats();
				std::printf("%.1f frames a second, %d draw calls (%d of the 3-D scene), %d model copies\n",
					statsFrames / (now - statsSince), stats.drawCalls, stats.sceneDrawCalls, stats.instances);
				std::fflush(stdout);
				statsFrames = 0;
				statsSince = now;
			}
		}
		if (events.IsMinimised())
			SDL_Delay(50);  // nothing is seen; do not spin
		else if (cl.uncapped)
			continue;
		else if (const double rest = pacer.SleepAfterFrame(seconds()); rest > 0.0005)
			SDL_Delay(static_cast<Uint32>(rest * 1000));
	}
	return 0;
}

}  // namespace quillrow
