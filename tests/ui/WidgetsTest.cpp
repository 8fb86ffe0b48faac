// The shared interface builders: an icon button takes its taps with its whole
// face (the icon over it swallows none), a price tag and a spinner never catch a
// tap meant for what lies under them.

#include <gtest/gtest.h>

#include "engine/Interface.h"
#include "engine/World.h"
#include "platform/fake/FakePlatform.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

class Widgets : public ::testing::Test {
protected:
	Widgets() : _world(_fake.GetPlatform()) {
		_world.SetCanvasSize({1080, 1920});
		_canvas = &_world.CreateNode("canvas");
		_canvas->rect = StretchedRect();
	}
	// The canvas point at `offset` from the canvas's middle.
	glm::vec2 At(glm::vec2 offset) const { return glm::vec2(540, 960) + offset; }

	FakePlatform _fake;
	World _world;
	Node* _canvas = nullptr;
};

TEST_F(Widgets, AnIconButtonIsPressedThroughItsIcon) {
	int presses = 0;
	Node& button = MakeIconButton(*_canvas, "Test.Icon_Btn_Click", "UI/Home", {0, 0}, {150, 150}, palette::Calm,
		[&presses] { ++presses; });
	const Node* icon = nullptr;
	for (const Node* child : button.Children())
		if (child->Name() == "icon")
			icon = child;
	ASSERT_TRUE(icon && icon->image);
	EXPECT_EQ(icon->image->picture, "UI/Home");
	// The middle of the icon and a corner of the face both reach the button.
	EXPECT_EQ(PickInterface(_world, At({0, 0})), &button);
	EXPECT_EQ(PickInterface(_world, At({70, -70})), &button);
	EXPECT_EQ(PickInterface(_world, At({90, 0})), nullptr);
}

TEST_F(Widgets, APriceTagAndASpinnerLeaveTheTapsToWhatIsUnder) {
	Node& button = MakeButton(*_canvas, "Test.Buy_Btn_Click", "", {0, 0}, {400, 160}, palette::Go, [] {});
	Node& tag = MakePriceTag(button, "price", "UI/Coin", "900", {0, 0}, {260, 90});
	MakeSpinner(*_canvas, "spinner", {0, 0}, 120);
	EXPECT_EQ(PickInterface(_world, At({0, 0})), &button);
	EXPECT_EQ(PickInterface(_world, At({-100, 0})), &button);  // over the coin
	const Node* text = nullptr;
	for (const Node* child : tag.Children())
		if (child->Name() == "text")
			text = child;
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(text->text->text, "900");
}

}  // namespace
}  // namespace quillrow
