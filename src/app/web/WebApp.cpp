/*
 * Runs the game inside a browser page. Start makes the services, the GL context, the renderer and
 * the World in that order; after that the page drives everything by its calls. Frame fits the
 * canvas to the page, steps the World, pumps the audio and draws, and it records the page size
 * with which Pointer and Probe convert between CSS pixels and the game's canvas. Once _quit is
 * set, frames and input are ignored; _paused holds back only the stepping, the clicks and the back
 * key, so a frame that still comes is drawn.
 */
#include "app/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include "app/AppStart.h"
#include "app/DesktopInput.h"
#include "app/GameScene.h"
#include "ui/FeatureCards.h"
#include "board/BoardApi.h"
#include "board/FloorTileController.h"
#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "engine/Camera.h"
#include "engine/Interface.h"
#include "engine/World.h"
#include "platform/Platform.h"
#include "platform/desktop/DesktopAds.h"
#include "platform/desktop/DesktopClock.h"
#include "platform/desktop/DesktopHaptics.h"
#include "platform/desktop/FileNotifications.h"
#include "platform/desktop/FileResources.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/web/WebLinks.h"
#include "platform/web/WebPrefs.h"
#include "progress/GeneralDataManager.h"
#include "reminders/ReminderList.h"
#include "render/Letterbox.h"
#include "render/Renderer.h"
#include "render/SdlHandles.h"
#include "render/TextCache.h"
#include "ui/GameManager.h"
#include "ui/LaunchScreen.h"

extern "C" void quillrow_keep_sdl_audio_deps();  // SdlAudioDeps.js

namespace quillrow {
namespace {

// Where the page's preloaded data and its kept save folder are (page.js mounts
// the save folder on the browser's storage before the game starts).
const std::filesystem::path DataDir = "/data";
const std::filesystem::path SaveDir = "/save";

// The page as this frame sees it: its size in CSS pixels, the screen's pixels per
// CSS pixel, and the safe-area insets (top, right, bottom, left) in CSS pixels.
struct PageLayout {
	double width = 0, height = 0, pixelRatio = 1;
	double top = 0, right = 0, bottom = 0, left = 0;
};

// HEAPF64 is indexed in doubles, so the byte address is shifted right by 3: address 4096 is
// element 512. The order of the seven values is a contract with ReadPageLayout, which reads them
// by index.
EM_JS(void, quillrow_page_layout, (double* out), {
	const layout = QuillrowPage.layout();
	const values = [layout.width, layout.height, layout.pixelRatio, layout.top, layout.right, layout.bottom,
		layout.left];
	for (let i = 0; i < values.length; ++i)
		HEAPF64[(out >> 3) + i] = values[i];
});

// Bounds what the page reports, so later code can divide by the width and height and never sees a
// negative inset. The constant stands first in each std::max because a NaN then loses the
// comparison and the constant is returned; the ratio's `> 0` test turns a NaN into 1 likewise.
PageLayout ReadPageLayout() {
	double values[7] = {0, 0, 1, 0, 0, 0, 0};
	quillrow_page_layout(values);
	PageLayout layout;
	layout.width = std::max(1.0, values[0]);
	layout.height = std::max(1.0, values[1]);
	layout.pixelRatio = values[2] > 0 ? values[2] : 1;
	layout.top = std::max(0.0, values[3]);
	layout.right = std::max(0.0, values[4]);
	layout.bottom = std::max(0.0, values[5]);
	layout.left = std::max(0.0, values[6]);
	return layout;
}

// The part of the picture no notch covers, in the picture's own pixels from its
// bottom-left corner, as the World keeps its safe area.
glm::vec4 SafeAreaInPicture(const PageLayout& page, const Letterbox& box, glm::ivec4 picture) {
	// An inset that ends within the letterbox bars costs the picture nothing. For a 450 x 900 page
	// with the picture at (0, 50), 450 x 800 CSS pixels and 900 pixels wide, insets of 60 at the
	// top and 70 at the bottom leave the span 60 to 830, and perCss is 2: the result is x 0, y 40,
	// width 900, height 1540.
	const glm::vec2 origin = box.Origin();
	const glm::vec2 size = box.Size();
	// The safe part of the page, then of the picture, in CSS pixels from the top-left.
	const float left = std::max(origin.x, static_cast<float>(page.left));
	const float top = std::max(origin.y, static_cast<float>(page.top));
	const float right = std::min(origin.x + size.x, static_cast<float>(page.width - page.right));
	const float bottom = std::min(origin.y + size.y, static_cast<float>(page.height - page.bottom));
	const float perCss = size.x > 0 ? static_cast<float>(picture.z) / size.x : 1.0f;
	const float x = (left - origin.x) * perCss;
	// The page counts downwards and the World's safe area upwards, so y is measured from the
	// picture's bottom edge up to the safe bottom.
	const float y = (origin.y + size.y - bottom) * perCss;
	return {x, y, std::max(0.0f, (right - left) * perCss), std::max(0.0f, (bottom - top) * perCss)};
}

}  // namespace

// Everything that lives from Start to the end of the page, in the order it is
// made; the World goes first, while the services still exist.
struct WebApp::Services {
	SdlSession sdl;
	SdlWindow window;
	SdlGlContext context;
	std::unique_ptr<Renderer> renderer;
	WebPrefs prefs;
	FileResources resources{DataDir};
	// Read by the audio's time callback, which answers 0 while this is null, that is until Start
	// has made the World.
	World* running = nullptr;
	SdlAudio audio;
	DesktopHaptics haptics;
	DesktopClock clock;
	WebLinks links;
	// Takes the clock, so `clock` must stay declared above it: members are initialised in the
	// order of declaration, whatever the constructor lists.
	FileNotifications notifications{SaveDir, clock};
	DesktopPrimaryAds ads;
	DesktopSecondAds secondAds;
	std::unique_ptr<World> world;

	Services(bool mute, DesktopAdsMode adsMode)
		: audio(DataDir, [this] { return running ? running->Time() : 0.0; },
			  mute ? SdlAudio::Device::Silent : SdlAudio::Device::Open),
		  ads(adsMode), secondAds(adsMode) {}
	~Services() {
		// The members are destroyed after this body in reverse order, so the renderer is released
		// here while the GL context, the window and the SDL session still exist.
		world.reset();
		renderer.reset();
	}
};

WebApp::WebApp(CommandLine commandLine) : _commandLine(std::move(commandLine)) {}

// Defined here because the header only declares Services, and a unique_ptr needs the complete type
// to delete it.
WebApp::~WebApp() = default;

bool WebApp::Start() {
	const CommandLine& cl = _commandLine;
	quillrow_keep_sdl_audio_deps();
	const DesktopAdsMode adsMode = cl.ads.value_or(true) ? DesktopAdsMode::Simulated : DesktopAdsMode::Off;
	_services = std::make_unique<Services>(cl.mute, adsMode);
	Services& s = *_services;
	if (!s.sdl.Ok()) {
		std::fprintf(stderr, "quillrow: the browser cannot start the game's video system: %s\n", SDL_GetError());
		_services.reset();
		return false;
	}
	if (const std::string fonts = TextCache::MissingFontsError(DataDir.string()); !fonts.empty()) {
		std::fprintf(stderr, "quillrow: %s\n", fonts.c_str());
		return false;
	}
	// WebGL 2 is OpenGL ES 3.0: the renderer's ES 3 dialect.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
	// SDL reads these attributes when it creates the window and the context, so they must be set
	// before both.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
	const PageLayout page = ReadPageLayout();
	s.window.reset(SDL_CreateWindow("Quillrow", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
		static_cast<int>(page.width), static_cast<int>(page.height), SDL_WINDOW_OPENGL));
	// A failed window leaves the context empty too, so the one check below covers both failures.
	if (s.window)
		s.context.reset(SDL_GL_CreateContext(s.window.get()));
	if (!s.context) {
		std::fprintf(stderr, "quillrow: this browser cannot draw with WebGL 2 (%s)\n", SDL_GetError());
		return false;
	}
	SDL_GL_MakeCurrent(s.window.get(), s.context.get());
	s.renderer = std::make_unique<Renderer>(GlDialect::Es3, DataDir.string());
	if (!s.renderer->Ok()) {
		std::fprintf(stderr, "quillrow: %s\n", s.renderer->Error().c_str());
		return false;
	}

	const Platform platform = MakePlatform(s.prefs, s.resources, s.audio, s.haptics, s.ads, s.secondAds,
		s.notifications, s.links, s.clock);
	s.world = std::make_unique<World>(platform, static_cast<std::uint64_t>(SDL_GetPerformanceCounter()));
	s.running = s.world.get();
	World& world = *s.world;
	world.SetCanvasSize({1080, 1920});
	BuildGameScene(world);
	// The page teaches each feature the first time it comes, as the window does.
	if (FeatureCards* cards = FeatureCards::Inst())
		cards->SetTeaching(cl.cards.value_or(true));
	if (cl.theme)
		GeneralDataManager::SetCurrentTheme(*cl.theme);
	if (cl.level)
		OpenLevel(world, *cl.level, StartFrameSeconds);
	return true;
}

void WebApp::Frame(double nowSeconds) {
	if (!_services || _quit)
		return;
	Services& s = *_services;
	World& world = *s.world;

	// The canvas follows the page, at the screen's own pixel density.
	const PageLayout page = ReadPageLayout();
	_pageSize = glm::vec2(static_cast<float>(page.width), static_cast<float>(page.height));
	// Each side is rounded to whole pixels: 393 x 852 CSS pixels at a ratio of 2.75 give 1081 x
	// 2343.
	const glm::ivec2 pixels(static_cast<int>(std::lround(page.width * page.pixelRatio)),
		static_cast<int>(std::lround(page.height * page.pixelRatio)));
	// Setting a canvas's size clears it even when the size is the same, so it is done only on a
	// change.
	if (pixels != _canvasPixels) {
		emscripten_set_canvas_element_size("#canvas", pixels.x, pixels.y);
		_canvasPixels = pixels;
	}
	// SDL keeps its own queue of the canvas's events; the page hands them over itself.
	for (SDL_Event event; SDL_PollEvent(&event);) {
	}

	// A negative _last marks the first frame, or the first one after the page was hidden, and
	// gives it 1/60 s. Otherwise the gap is clamped: 0.35 s plays as 0.1 s, and a clock that steps
	// back plays as 0.
	const double dt = _last < 0 ? StartFrameSeconds : std::clamp(nowSeconds - _last, 0.0, MaxFrameSeconds);
	_last = nowSeconds;
	if (!_paused)
		world.Step(dt);
	// Looked at before the audio and the drawing, so the frame that ends the game does neither.
	// OnAppQuit runs once, since _quit turns every later Frame away at the top.
	if (GameManager::IsQuitRequested()) {
		// A page cannot close itself: the quit popup's "Yes" ends the game as closing
		// the window does, and the page says so (page.js).
		GeneralDataManager::OnAppQuit();
		_quit = true;
		return;
	}
	s.audio.Pump();

	const Letterbox box(_pageSize, world.CanvasSize());
	const glm::ivec4 picture = box.PixelViewport(glm::vec2(pixels));
	// Set after the step: a new page size is drawn in this frame, but the World first steps with
	// it in the next one.
	world.SetScreen(glm::vec2(picture.z, picture.w), SafeAreaInPicture(page, box, picture));
	// Over the letterbox bars the renderer is told there is no pointer, though _pointer keeps its
	// place.
	const bool over = _pointer && box.Contains(*_pointer);
	s.renderer->SetPointer(over ? std::optional<glm::vec2>(box.WindowToCanvas(*_pointer)) : std::nullopt, _pressed);
	s.renderer->Draw(world, box, pixels);

	if (_commandLine.stats) {
		++_statsFrames;
		if (_statsSince < 0)
			_statsSince = nowSeconds;
		// The rate is divided by the real span, not by one second: 30 frames in 1.2 s print 25.0.
		// The draw figures are those of the last frame alone, not averages.
		if (nowSeconds - _statsSince >= 1.0) {
			const Renderer::FrameStats& stats = s.renderer->LastFrameStats();
			std::printf("%.1f frames a second, %d draw calls (%d of the 3-D scene), %d model copies\n",
				_statsFrames / (nowSeconds - _statsSince), stats.drawCalls, stats.sceneDrawCalls, stats.instances);
			_statsFrames = 0;
			_statsSince = nowSeconds;
		}
	}
}

void WebApp::Pointer(PointerKind kind, glm::vec2 pagePoint) {
	if (!_services || _quit)
		return;
	switch (kind) {
	case PointerKind::Down: {
		_pointer = pagePoint;
		_pressed = true;
		World& world = *_services->world;
		const Letterbox box(_pageSize, world.CanvasSize());
		// The click is delivered on the way down, without waiting for Up. While paused or over the
		// bars only the pointer's state changes.
		if (!_paused && box.Contains(pagePoint))
			DesktopInput::Click(world, box.WindowToCanvas(pagePoint));
		break;
	}
	case PointerKind::Move: _pointer = pagePoint; break;
	case PointerKind::Up:
		_pointer = pagePoint;
		_pressed = false;
		break;
	case PointerKind::Leave:
		// A pointer that has left has no place, so both fields are cleared and the next frame
		// draws neither a hover nor a press.
		_pointer.reset();
		_pressed = false;
		break;
	}
}

void WebApp::BackKey() {
	if (_services && !_paused && !_quit)
		_services->world->QueueBackKey();
}

void WebApp::PageVisible(bool visible) {
	// Drops a notice that changes nothing: when not paused, a second "visible" compares true with
	// true and returns. Pause and resume notices to the World therefore strictly alternate.
	if (!_services || _quit || visible == !_paused)
		return;
	World& world = *_services->world;
	if (!visible) {
		GeneralDataManager::OnAppPause();
		world.NotifyApplicationPause(true);
		_paused = true;
		// The release may happen while the page is hidden and never be reported, so the press is
		// ended here.
		_pressed = false;
	} else {
		world.NotifyApplicationPause(false);
		_paused = false;
		_last = -1;  // the time away is not played
	}
}

std::string WebApp::ReminderList() const {
	if (!_services)
		return {};
	std::vector<Notification> reminders;
	for (const FileNotifications::Reminder& reminder : _services->notifications.Reminders())
		reminders.push_back(reminder.notification);
	return FormatReminderList(reminders, _services->clock.Now());
}

std::string WebApp::Probe(const std::string& pointName) const {
	nlohmann::json out;
	// A default JSON value dumps as `null`, which is the answer until Start has made the services.
	if (!_services)
		return out.dump();
	const World& world = *_services->world;
	const Letterbox box(_pageSize, world.CanvasSize());
	out["screen"] = GeneralDataManager::ScreenName(GeneralDataManager::ActiveScreen());
	nlohmann::json popups = nlohmann::json::array();
	for (const GeneralDataManager::Popup popup : GeneralDataManager::CurrentOpenedPopupList())
		popups.push_back(GeneralDataManager::PopupName(popup));
	out["popups"] = popups;
	out["level"] = GeneralDataManager::CurrentLevel();
	out["unsaved"] = _services->prefs.UnsavedCount();
	auto pagePoint = [&box](glm::vec2 canvas) {
		const glm::vec2 p = box.CanvasToWindow(canvas);
		return nlohmann::json::array({p.x, p.y});
	};
	// `point` is left out when no node has this name or it is hidden, so a reader must check for
	// it.
	if (!pointName.empty())
		if (const Node* node = world.FindNode(pointName); node && node->IsShownInTree())
			out["point"] = pagePoint(LayoutRect(world, *node).Center());

	// The board's passengers still standing on it, where a finger finds them.
	nlohmann::json passengers = nlohmann::json::array();
	const GamePlay3D* board = GamePlay3D::Inst();
	const Camera* camera = nullptr;
	for (const Camera* c : world.FindAll<Camera>())
		if (c->IsActiveAndEnabled()) {
			camera = c;
			break;
		}
	if (board && camera) {
		const glm::vec2 canvas = world.CanvasSize();
		for (const Ref<PlayerController>& ref : board->AllPlayers) {
			const PlayerController* p = ref.Get();
			if (!p || !p->ParentTile)
				continue;
			const glm::vec2 viewport = WorldToViewport(*camera, canvas.x / canvas.y, p->GetNode().WorldPosition());
			nlohmann::json passenger = {{"color", p->MyIndex}, {"x", p->ParentTile->X}, {"y", p->ParentTile->Y}};
			// The viewport point is a fraction of the canvas: (0.5, 0.25) on 1080 x 1920 is (540,
			// 480), which pagePoint then carries over to CSS pixels.
			passenger["point"] = pagePoint(viewport * canvas);
			passengers.push_back(passenger);
		}
		const nlohmann::json dump = DumpBoard();
		if (dump.is_object() && dump.contains("boats") && dump.contains("currentBoat") &&
			dump["currentBoat"].is_number_integer()) {
			const int current = dump["currentBoat"].get<int>();
			// An index outside the list, such as -1 or one past the last boat, leaves `boatColor`
			// out of the answer.
			if (current >= 0 && current < static_cast<int>(dump["boats"].size()))
				out["boatColor"] = dump["boats"][current]["color"];
		}
	}
	out["passengers"] = passengers;
	return out.dump();
}

}  // namespace quillrow
