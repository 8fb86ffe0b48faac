// A click goes to the topmost interface object that catches it, else through the
// camera to the 3-D figure under it; panels that catch taps shield what is below.

#include <gtest/gtest.h>

#include "app/DesktopInput.h"
#include "engine/Camera.h"
#include "engine/Tappable.h"
#include "engine/World.h"

namespace quillrow {
namespace {

class CountingTappable : public Tappable {
public:
	int taps = 0;
	void OnTapped() override { ++taps; }
};

// A camera looking straight down on a figure at the origin, and a button in the
// top half of the canvas.
struct Scene {
	World world;
	Node* figure = nullptr;
	Node* button = nullptr;
	Node* shield = nullptr;
	CountingTappable* tappable = nullptr;
	int presses = 0;

	Scene() {
		Node& cam = world.CreateNode("cam");
		cam.AddComponent<Camera>().orthographicSize = 5;
		cam.SetLocalEuler({90, 0, 0});
		cam.SetLocalPosition({0, 20, 0});
		figure = &world.CreateNode("figure");
		tappable = &figure->AddComponent<CountingTappable>();

		Node& canvas = world.CreateNode("canvas");
		canvas.rect = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
		button = &world.CreateNode("button", &canvas);
		button->rect = UiRect{{0.5f, 0.75f}, {0.5f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {400, 200}};
		button->image = UiImage{};
		button->button = UiButton{};
		button->button->onPress.push_back([this] { ++presses; });
		shield = &world.CreateNode("shield", &canvas);
		shield->rect = UiRect{{0, 0}, {1, 0.25f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
		shield->image = UiImage{};
		shield->SetShown(false);
		world.Step(1.0 / 60);
	}
};

TEST(DesktopInput, AButtonUnderThePointerIsPressedOnTheNextFrame) {
	Scene s;
	EXPECT_EQ(DesktopInput::Click(s.world, {540, 1440}), s.button);
	EXPECT_EQ(s.presses, 0);
	s.world.Step(1.0 / 60);
	EXPECT_EQ(s.presses, 1);
	EXPECT_EQ(s.tappable->taps, 0);
}

TEST(DesktopInput, AClickOnNoInterfaceReachesTheFigureUnderIt) {
	Scene s;
	EXPECT_EQ(DesktopInput::Click(s.world, {540, 960}), s.figure);
	s.world.Step(1.0 / 60);
	EXPECT_EQ(s.tappable->taps, 1);
	EXPECT_EQ(s.presses, 0);
}

TEST(DesktopInput, NothingIsTappedBesideTheFigureOrOutsideTheCanvas) {
	Scene s;
	const glm::vec2 misses[] = {{100, 300}, {-5, 960}, {540, 1925}};
	for (const glm::vec2 p : misses)
		EXPECT_EQ(DesktopInput::Click(s.world, p), nullptr) << p.x << ", " << p.y;
	s.world.Step(1.0 / 60);
	EXPECT_EQ(s.tappable->taps, 0);
	EXPECT_EQ(s.presses, 0);
}

TEST(DesktopInput, APanelThatCatchesTapsShieldsTheFigureBelowIt) {
	Scene s;
	s.shield->rect->anchorMax = {1, 1};  // cover the whole canvas, under the button
	s.shield->SetShown(true);
	EXPECT_EQ(DesktopInput::Click(s.world, {540, 960}), s.shield);
	s.world.Step(1.0 / 60);
	EXPECT_EQ(s.tappable->taps, 0);
}

}  // namespace
}  // namespace quillrow
