// Draws a tiny hand-made scene off screen and checks what landed where: the
// camera's sky, a floor tile, a passenger with its outline, an interface panel
// and a text. Needs SDL's off-screen video driver with an OpenGL 3.3 (or ES 3)
// context; skipped, with the reason, where the machine cannot make one.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/World.h"
#include "facts/Meshes.h"
#include "render/DriverResidency.h"
#include "render/Renderer.h"
#include "render/SdlHandles.h"

namespace quillrow {
namespace {

constexpr int Width = 270;
constexpr int Height = 480;

class SceneDrawingTest : public ::testing::Test {
protected:
	void SetUp() override {
		setenv("SDL_VIDEODRIVER", "offscreen", 1);
		if (SDL_Init(SDL_INIT_VIDEO) != 0)
			GTEST_SKIP() << "SDL's off-screen video driver cannot start here: " << SDL_GetError();
		TTF_Init();
		IMG_Init(IMG_INIT_PNG);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
		SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
		_window.reset(SDL_CreateWindow("test", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
		if (_window)
			_context.reset(SDL_GL_CreateContext(_window.get()));
		if (!_context)
			GTEST_SKIP() << "no OpenGL 3.3 context off screen on this machine: " << SDL_GetError();
		DriverResidency::KeepLoaded();  // as the renderer does, for the leak checker
	}
	void TearDown() override {
		_context.reset();
		_window.reset();
		TTF_Quit();
		SDL_Quit();
	}

	// The pixel at (x, y), counted from the top-left corner.
	glm::ivec3 Pixel(const std::vector<std::uint8_t>& frame, int x, int y) const {
		const std::uint8_t* p = &frame[static_cast<size_t>((y * Width + x) * 4)];
		return {p[0], p[1], p[2]};
	}

	SdlWindow _window;
	SdlGlContext _context;
};

// A camera `size` units tall over the blue sky, not yet placed.
Node& AddCameraOfSize(World& world, float size) {
	Node& cam = world.CreateNode("cam");
	Camera& camera = cam.AddComponent<Camera>();
	camera.orthographicSize = size;
	camera.background = {0.2f, 0.4f, 0.8f, 1};
	return cam;
}

// The board seen as the game frames it: the camera turned 62 degrees down.
Node& AddCamera(World& world) {
	Node& cam = AddCameraOfSize(world, 3);
	cam.SetLocalEuler({62, 0, 0});
	const glm::vec3 forward = cam.LocalRotation() * glm::vec3(0, 0, 1);
	cam.SetLocalPosition(-forward * 30.0f);
	return cam;
}

TEST_F(SceneDrawingTest, DrawsSkyBoardPanelAndText) {
	World world;
	world.SetCanvasSize({1080, 1920});
	AddCamera(world);
	Node& tile = world.CreateNode("tile");
	tile.look.mesh = Mesh::Tile;
	tile.look.color = {1, 0, 0, 1};
	Node& passenger = world.CreateNode("passenger", &tile);
	passenger.look.mesh = Mesh::Passenger;
	passenger.look.color = {0, 1, 0, 1};
	passenger.look.outline = true;
	passenger.SetTrigger("Ideal_2");

	Node& panel = world.CreateNode("panel");
	panel.rect = UiRect{};
	panel.rect->anchorMin = panel.rect->anchorMax = {0.5f, 0.1f};
	panel.rect->size = {600, 200};
	panel.image = UiImage{{1, 1, 0, 1}, "", 40, true};
	Node& label = world.CreateNode("label", &panel);
	label.rect = UiRect{};
	label.rect->anchorMin = {0, 0};
	label.rect->anchorMax = {1, 1};
	label.rect->size = {0, 0};
	label.text = UiText{"Level 7", 120, {0, 0, 0, 1}, TextAlign::Center, true};
	world.Step(1.0 / 60);

	Renderer renderer(GlDialect::Desktop33, QUILLROW_SOURCE_DIR "/assets");
	ASSERT_TRUE(renderer.Ok()) << renderer.Error();
	const Letterbox box({Width, Height}, world.CanvasSize());
	renderer.Draw(world, box, {Width, Height});
	const std::vector<std::uint8_t> frame = Renderer::ReadFrame({Width, Height});
	if (const char* keep = std::getenv("QUILLROW_KEEP_FRAME")) {
		SdlSurface s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.data()), Width, Height, 32,
			Width * 4, SDL_PIXELFORMAT_RGBA32));
		IMG_SavePNG(s.get(), keep);
	}

	// The sky in a corner.
	EXPECT_EQ(Pixel(frame, 2, 2), glm::ivec3(51, 102, 204));
	// The board's middle is the passenger: green, lit.
	const glm::ivec3 centre = Pixel(frame, Width / 2, Height / 2);
	EXPECT_GT(centre.g, 100);
	EXPECT_LT(centre.r, 60);
	// The panel is yellow at its middle and rounded: its very corner shows what is behind.
	const int panelY = Height - Height / 10;
	const glm::ivec3 panelSide = Pixel(frame, Width / 2 - 60, panelY);
	EXPECT_GT(panelSide.r, 200);
	EXPECT_GT(panelSide.g, 200);
	EXPECT_LT(panelSide.b, 60);
	const glm::ivec3 corner = Pixel(frame, Width / 2 - 74, panelY - 24);
	EXPECT_LT(corner.r, 200) << "the panel's corner is not rounded";
	// The text: dark pixels somewhere across the panel's middle row.
	int dark = 0;
	for (int x = Width / 2 - 60; x < Width / 2 + 60; ++x)
		for (int y = panelY - 8; y <= panelY + 8; ++y)
			dark += Pixel(frame, x, y).r < 100;
	EXPECT_GT(dark, 20) << "no text drawn on the panel";
}

// A tile that comes into view after the first frame (a board being built, an
// extra waiting slot opened) pops up from nothing; what was there from the start
// is simply drawn.
TEST_F(SceneDrawingTest, ATileThatComesLaterPopsUp) {
	World world;
	world.SetCanvasSize({1080, 1920});
	AddCamera(world);
	Renderer renderer(GlDialect::Desktop33, QUILLROW_SOURCE_DIR "/assets");
	ASSERT_TRUE(renderer.Ok()) << renderer.Error();
	const Letterbox box({Width, Height}, world.CanvasSize());
	auto centre = [&] {
		renderer.Draw(world, box, {Width, Height});
		return Pixel(Renderer::ReadFrame({Width, Height}), Width / 2, Height / 2);
	};
	const glm::ivec3 sky = centre();
	Node& tile = world.CreateNode("tile");
	tile.look.mesh = Mesh::Tile;
	tile.look.color = {1, 0, 0, 1};
	world.Step(1.0 / 60);
	EXPECT_EQ(centre(), sky) << "the new tile is there at once";
	for (int i = 0; i < 40; ++i)
		world.Step(1.0 / 60);
	const glm::ivec3 grown = centre();
	EXPECT_GT(grown.r, 150) << "the tile never came up";
	EXPECT_LT(grown.g, 80);
}

// The button under the pointer swells and lights up; held down, it shrinks and
// darkens. A button that does not take clicks stays as it is.
TEST_F(SceneDrawingTest, TheButtonUnderThePointerAnswersHoverAndPress) {
	World world;
	world.SetCanvasSize({1080, 1920});
	Node& button = world.CreateNode("Test.Go_Btn_Click");
	button.rect = UiRect{};
	button.rect->size = {400, 400};
	button.image = UiImage{{0.2f, 0.6f, 0.2f, 1}, "", 0, true};
	button.button = UiButton{};
	world.Step(1.0 / 60);
	Renderer renderer(GlDialect::Desktop33, QUILLROW_SOURCE_DIR "/assets");
	ASSERT_TRUE(renderer.Ok()) << renderer.Error();
	const Letterbox box({Width, Height}, world.CanvasSize());
	// The button is 100 pixels across here; look just outside its edge and at its middle.
	const int edgeX = Width / 2 + 51;
	auto look = [&](std::optional<glm::vec2> pointer, bool down) {
		renderer.SetPointer(pointer, down);
		renderer.Draw(world, box, {Width, Height});
		const std::vector<std::uint8_t> frame = Renderer::ReadFrame({Width, Height});
		return std::make_pair(Pixel(frame, edgeX, Height / 2), Pixel(frame, Width / 2, Height / 2));
	};
	const auto [restEdge, restMiddle] = look(std::nullopt, false);
	const auto [hoverEdge, hoverMiddle] = look(glm::vec2(540, 960), false);
	const auto [pressEdge, pressMiddle] = look(glm::vec2(540, 960), true);
	EXPECT_EQ(restEdge, Pixel(Renderer::ReadFrame({Width, Height}), 2, 2)) << "the edge is the button at rest";
	EXPECT_GT(hoverEdge.g, 100) << "the hovered button does not swell";
	EXPECT_GT(hoverMiddle.r, restMiddle.r) << "the hovered button does not light up";
	EXPECT_LT(pressMiddle.g, restMiddle.g) << "the pressed button does not darken";
	EXPECT_NE(pressEdge, hoverEdge);
	// A button that takes no presses answers no pointer and is drawn grey.
	button.button->interactable = false;
	const auto [offEdge, offMiddle] = look(glm::vec2(540, 960), false);
	EXPECT_EQ(offEdge, restEdge) << "a disabled button swells under the pointer";
	EXPECT_LT(offMiddle.g, restMiddle.g) << "a disabled button keeps its colour";
	EXPECT_NEAR(offMiddle.r, offMiddle.g, 30) << "a disabled button is not grey";
	EXPECT_NEAR(offMiddle.b, offMiddle.g, 30) << "a disabled button is not grey";
}

TEST_F(SceneDrawingTest, PanelsTurnAboutTheirCentreFadeWithTheirGroupAndAlignTheirText) {
	World world;
	world.SetCanvasSize({1080, 1920});
	Node& canvas = world.CreateNode("canvas");
	canvas.rect = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
	auto panel = [&](const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec4 color) -> Node& {
		Node& n = world.CreateNode(name, &canvas);
		n.rect = UiRect{anchor, anchor, {0.5f, 0.5f}, {0, 0}, size};
		n.image = UiImage{color, "", 0, true};
		return n;
	};
	// A tall red bar turned a quarter round lies across, about its own centre.
	panel("turned", {0.5f, 0.75f}, {80, 600}, {1, 0, 0, 1}).SetLocalEuler({0, 0, 90});
	// White under a half-faded group reads as half white over the sky.
	Node& group = world.CreateNode("group", &canvas);
	group.rect = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
	group.opacity = 0.5f;
	Node& white = world.CreateNode("white", &group);
	white.rect = UiRect{{0.5f, 0.45f}, {0.5f, 0.45f}, {0.5f, 0.5f}, {0, 0}, {300, 200}};
	white.image = UiImage{{1, 1, 1, 1}, "", 0, true};
	// Left- and right-aligned texts hug their side of a wide box.
	for (const auto& [name, y, align] : {std::tuple{"left", 0.25f, TextAlign::Left}, std::tuple{"right", 0.15f, TextAlign::Right}}) {
		Node& t = panel(name, {0.5f, y}, {1000, 120}, {0, 0, 1, 1});
		t.text = UiText{"Ab", 100, {1, 1, 1, 1}, align, true};
	}
	world.Step(1.0 / 60);

	Renderer renderer(GlDialect::Desktop33, QUILLROW_SOURCE_DIR "/assets");
	ASSERT_TRUE(renderer.Ok()) << renderer.Error();
	renderer.Draw(world, Letterbox({Width, Height}, world.CanvasSize()), {Width, Height});
	const std::vector<std::uint8_t> frame = Renderer::ReadFrame({Width, Height});
	// Canvas to frame: a quarter of the size, y flipped.
	auto at = [&](float cx, float cy) { return Pixel(frame, static_cast<int>(cx / 4), static_cast<int>((1920 - cy) / 4)); };
	EXPECT_GT(at(540 - 250, 1440).r, 200) << "the turned bar does not reach across";
	EXPECT_LT(at(540, 1440 + 200).r, 200) << "the turned bar still stands upright";
	const glm::ivec3 faded = at(540, 864);
	const glm::ivec3 sky = at(20, 864);
	EXPECT_NEAR(faded.r, (255 + sky.r) / 2, 6) << "the opacity group does not halve the panel";
	auto whiteIn = [&](float x0, float x1, float cy) {
		int n = 0;
		for (float x = x0; x < x1; x += 4)
			for (float y = cy - 40; y < cy + 40; y += 4)
				n += at(x, y).r > 200;
		return n;
	};
	EXPECT_GT(whiteIn(40, 300, 480), 10);
	EXPECT_EQ(whiteIn(780, 1040, 480), 0) << "left-aligned text on the right";
	EXPECT_GT(whiteIn(780, 1040, 288), 10);
	EXPECT_EQ(whiteIn(40, 300, 288), 0) << "right-aligned text on the left";
}

// Damaged or missing pictures and fonts: one message naming the file, a stand-in,
// and the game goes on.
TEST_F(SceneDrawingTest, ReportsABadPictureOnceAndDrawsAStandIn) {
	const std::filesystem::path dir =
		std::filesystem::temp_directory_path() / ("quillrow-textures-" + std::to_string(getpid()));
	std::filesystem::create_directories(dir / "Texture");
	{
		std::ofstream bad(dir / "Texture/Bad.png");
		bad << "not a picture";
	}
	{
		// Only a header, asking for 3.6 GB of pixels: refused before anything is decoded.
		std::ofstream huge(dir / "Texture/Huge.png", std::ios::binary);
		const unsigned char header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
			0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30};
		huge.write(reinterpret_cast<const char*>(header), sizeof header);
	}
	{
		// Before: a BMP under a ".png" name, 54 bytes claiming 20000 x 20000 pixels,
		// was decoded (2 GB) before the size rule saw it; only PNG is decoded now.
		std::ofstream bmp(dir / "Texture/Bmp.png", std::ios::binary);
		unsigned char header[54] = {'B', 'M', 54, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0x20, 0x4e, 0, 0,
			0x20, 0x4e, 0, 0, 1, 0, 32, 0};
		bmp.write(reinterpret_cast<const char*>(header), sizeof header);
	}
	SdlSurface good(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
	ASSERT_EQ(IMG_SavePNG(good.get(), (dir / "Texture/Good.png").c_str()), 0);

	TextureCache cache(dir.string());
	struct Case {
		const char* path;
		bool missing;
		int width;
		const char* says;  // part of the message, besides the file's name
	};
	const Case cases[] = {{"Texture/Good", false, 3, ""}, {"Texture/Bad", true, 8, ""}, {"Texture/Absent", true, 8, ""},
		{"Texture/Huge", true, 8, "30000 x 30000 pixels"}, {"Texture/Bmp", true, 8, "not a PNG picture"}};
	for (const Case& c : cases) {
		::testing::internal::CaptureStderr();
		const TextureInfo first = cache.Get(c.path);
		const std::string firstMessage = ::testing::internal::GetCapturedStderr();
		::testing::internal::CaptureStderr();
		const TextureInfo again = cache.Get(c.path);
		const std::string secondMessage = ::testing::internal::GetCapturedStderr();
		EXPECT_EQ(first.missing, c.missing) << c.path;
		EXPECT_EQ(first.width, c.width) << c.path;
		EXPECT_NE(first.name, 0u) << c.path;
		EXPECT_EQ(again.name, first.name) << c.path << " loaded twice";
		if (c.missing) {
			EXPECT_NE(firstMessage.find(c.path + std::string(".png")), std::string::npos) << firstMessage;
			EXPECT_NE(firstMessage.find(c.says), std::string::npos) << firstMessage;
		} else
			EXPECT_EQ(firstMessage, "");
		EXPECT_EQ(secondMessage, "") << c.path << " reported twice";
	}
	EXPECT_EQ(cache.Get("").name, cache.White().name);

	// No fonts in this folder: texts are skipped after one message, nothing breaks.
	TextCache texts(dir.string());
	::testing::internal::CaptureStderr();
	EXPECT_EQ(texts.Get("Play", 40, true, 0, 1).texture, 0u);
	EXPECT_EQ(texts.Get("Home", 40, true, 0, 1).texture, 0u);
	const std::string fontMessage = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(fontMessage.find("Comfortaa-Bold.ttf"), std::string::npos) << fontMessage;
	EXPECT_NE(TextCache::MissingFontsError(dir.string()).find("Fonts/DejaVuSans.ttf"), std::string::npos);
	EXPECT_EQ(fontMessage.find("quillrow: font"), fontMessage.rfind("quillrow: font")) << "reported twice: " << fontMessage;
	std::filesystem::remove_all(dir);
}

// A camera looking straight along +z, 8 units tall: a cube's front face shows
// alone, in one flat light.
Node& AddFlatCamera(World& world) {
	Node& cam = AddCameraOfSize(world, 4);
	cam.SetLocalPosition({0, 0, -30});
	return cam;
}

// What the picture cannot show is not drawn: a boat far off its side, a figure
// wholly under an opaque panel. The panel shows over where the figure stands.
TEST_F(SceneDrawingTest, LeavesOutWhatThePictureCannotShow) {
	World world;
	world.SetCanvasSize({1080, 1920});
	AddFlatCamera(world);
	Node& boat = world.CreateNode("boat");
	boat.look.mesh = Mesh::Boat;
	boat.SetLocalPosition({-40, 0, 0});
	Node& hidden = world.CreateNode("hidden");
	hidden.look.mesh = Mesh::Cube;
	hidden.look.color = {1, 0, 0, 1};
	hidden.SetLocalPosition({0, -2.5f, 0});
	Node& shown = world.CreateNode("shown");
	shown.look.mesh = Mesh::Cube;
	shown.look.color = {1, 0, 0, 1};
	shown.SetLocalPosition({0, 2.5f, 0});
	Node& bar = world.CreateNode("bar");
	bar.rect = UiRect{};
	bar.rect->anchorMin = bar.rect->anchorMax = {0.5f, 0.2f};
	bar.rect->size = {1000, 500};
	bar.image = UiImage{{0, 1, 0, 1}, "", 0, true};
	world.Step(1.0 / 60);

	Renderer renderer(GlDialect::Desktop33, QUILLROW_SOURCE_DIR "/assets");
	ASSERT_TRUE(renderer.Ok()) << renderer.Error();
	renderer.Draw(world, Letterbox({Width, Height}, world.CanvasSize()), {Width, Height});
	const std::vector<std::uint8_t> frame = Renderer::ReadFrame({Width, Height});
	EXPECT_EQ(renderer.LastFrameStats().culled, 2) << "the boat off the side or the cube under the bar was drawn";
	EXPECT_EQ(renderer.LastFrameStats().instances, 1);
	// The bar (canvas y 384, a fifth up) is green where the hidden cube stands; the shown cube is red.
	EXPECT_EQ(Pixel(frame, Width / 2, Height - Height / 5), glm::ivec3(0, 255, 0));
	EXPECT_GT(Pixel(frame, Width / 2, Height / 2 - Height * 5 / 16).r, 150);

	// Turned, faded or see-through, a panel hides nothing.
	bar.image->color.a = 0.9f;
	world.Step(1.0 / 60);
	renderer.Draw(world, Letterbox({Width, Height}, world.CanvasSize()), {Width, Height});
	EXPECT_EQ(renderer.LastFrameStats().culled, 1);
}

// The scene's edges are smoothed: a square turned on the flat sky has pixels
// between its colour and the sky's along its edges, and none inside or out.
TEST_F(SceneDrawingTest, SmoothsTheSceneEdges) {
	World world;
	world.SetCanvasSize({1080, 1920});
	AddFlatCamera(world);
	Node& cube = world.CreateNode("cube");
	cube.look.mesh = Mesh::Cube;
	cube.look.color = {1, 1, 1, 1};
	cube.look.size = glm::vec3(3);
	cube.SetLocalEuler({0, 0, 20});
	world.Step(1.0 / 60);
	Renderer renderer(GlDialect::Desktop33, QUILLROW_SOURCE_DIR "/assets");
	ASSERT_TRUE(renderer.Ok()) << renderer.Error();
	renderer.Draw(world, Letterbox({Width, Height}, world.CanvasSize()), {Width, Height});
	const std::vector<std::uint8_t> frame = Renderer::ReadFrame({Width, Height});
	const glm::ivec3 sky = Pixel(frame, 2, 2);
	const glm::ivec3 face = Pixel(frame, Width / 2, Height / 2);
	ASSERT_NE(sky, face);
	int between = 0;
	for (int y = 0; y < Height; ++y)
		for (int x = 0; x < Width; ++x) {
			const glm::ivec3 p = Pixel(frame, x, y);
			const int toSky = std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b);
			const int toFace = std::abs(p.r - face.r) + std::abs(p.g - face.g) + std::abs(p.b - face.b);
			between += toSky > 24 && toFace > 24;
		}
	// The square is 180 pixels a side here: its edge, a pixel either side of it,
	// is some 1400 pixels; its face alone is 32,000.
	EXPECT_GT(between, 300) << "the edges are stair-stepped";
	EXPECT_LT(between, 2500) << "more than the edges is blurred";
}

// Pixels that are neither the sky nor the boat under the burst.
// A board on the sea stands on a pier: beside a tile there is wood, where without
// a sea there is only the sky. Far from the board there is water.
TEST_F(SceneDrawingTest, ABoardOnTheSeaStandsOnItsPier) {
	for (const bool sea : {false, true}) {
		World world;
		// A tile of the level's first row, with the camera on it.
		Node& cam = AddCamera(world);
		cam.SetLocalPosition(cam.LocalPosition() + glm::vec3(0, 0, -4.5f));
		Node& tile = world.CreateNode("tile");
		tile.look.mesh = Mesh::Tile;
		tile.look.color = {0, 0, 1, 1};
		tile.SetLocalPosition({0, 0, -4.5f});
		if (sea) {
			Node& water = world.CreateNode("Water");
			water.look.mesh = Mesh::Water;
			water.look.size = {80, 1, 30};
			water.SetLocalPosition({0, -0.5f, 14});
		}
		world.Step(1.0 / 60);
		Renderer renderer(GlDialect::Desktop33, QUILLROW_SOURCE_DIR "/assets");
		ASSERT_TRUE(renderer.Ok()) << renderer.Error();
		const Letterbox box({Width, Height}, world.CanvasSize());
		renderer.Draw(world, box, {Width, Height});
		const std::vector<std::uint8_t> frame = Renderer::ReadFrame({Width, Height});
		// Just left of the tile, at its height on the screen: a camera of size 3 shows
		// 80 pixels a unit, the tile is 1.4 across, the pier reaches 0.35 past its cell.
		const glm::ivec3 beside = Pixel(frame, Width / 2 - 70, Height / 2);
		if (!sea) {
			EXPECT_EQ(beside, glm::ivec3(51, 102, 204)) << "a harbour without a sea";
			continue;
		}
		EXPECT_GT(beside.r, beside.b) << "no wood beside the tile";
		// The bottom corner is well in front of the pier.
		const glm::ivec3 far = Pixel(frame, 3, Height - 3);
		EXPECT_GT(far.b, far.r + 40) << "no water in front of the pier";
	}
}

int CountConfetti(const std::vector<std::uint8_t>& frame) {
	int n = 0;
	for (size_t i = 0; i < frame.size(); i += 4) {
		const glm::ivec3 p(frame[i], frame[i + 1], frame[i + 2]);
		const bool sky = p == glm::ivec3(51, 102, 204);
		const bool hull = p.r < 40 && p.g < 40 && p.b < 40;
		// The hull's smoothed edge lies between the two: darker sky, in its hue.
		const bool edge = p.r <= 51 && p.g <= 102 && p.b <= 204 && std::abs(p.r * 2 - p.g) < 12 && std::abs(p.r * 4 - p.b) < 24;
		n += !sky && !hull && !edge;
	}
	return n;
}

TEST_F(SceneDrawingTest, DrawsConfettiOnlyWhileAnEffectPlays) {
	World world;
	AddCamera(world).GetComponent<Camera>()->orthographicSize = 8;
	Node& boat = world.CreateNode("boat");
	boat.look.mesh = Mesh::Boat;
	boat.look.color = {0, 0, 0, 1};
	boat.SetLocalPosition({0, 0, 3});
	Node& burst = world.CreateNode("burst");
	burst.SetLocalPosition({0, 0, -4});
	world.Step(1.0 / 60);

	Renderer renderer(GlDialect::Desktop33, QUILLROW_SOURCE_DIR "/assets");
	ASSERT_TRUE(renderer.Ok()) << renderer.Error();
	const Letterbox box({Width, Height}, world.CanvasSize());
	auto draw = [&] {
		renderer.Draw(world, box, {Width, Height});
		return Renderer::ReadFrame({Width, Height});
	};
	EXPECT_EQ(CountConfetti(draw()), 0);
	burst.PlayEffect();
	for (int i = 0; i < 20; ++i)
		world.Step(1.0 / 60);
	EXPECT_GT(CountConfetti(draw()), 200) << "no confetti while the effect plays";
	burst.ClearEffect();
	EXPECT_EQ(CountConfetti(draw()), 0) << "confetti left after the effect was cleared";
}

}  // namespace
}  // namespace quillrow
