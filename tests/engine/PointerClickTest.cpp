// Taps on the interface: a button takes its own; any other object's tap goes to
// the nearest listener above it (itself included), which hears what was hit.
// Like-named objects can be found by what holds them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PointerClick.h"
#include "engine/World.h"

namespace quillrow {
namespace {

class Listener : public PointerClickHandler {
public:
	std::vector<std::string> heard;
	void OnPointerClick(const Node& hit) override { heard.push_back(hit.Name()); }
};

TEST(PointerClick, TheNearestListenerAboveHearsWhatWasHitAndButtonsKeepTheirTaps) {
	World world;
	Node& backdrop = world.CreateNode("backdrop");
	Listener& outer = backdrop.AddComponent<Listener>();
	Node& panel = world.CreateNode("panel", &backdrop);
	Node& text = world.CreateNode("text", &panel);
	Node& button = world.CreateNode("button", &panel);
	button.button = UiButton{};
	int presses = 0;
	button.button->onPress.push_back([&] { ++presses; });
	Node& inner = world.CreateNode("inner", &backdrop);
	Listener& near = inner.AddComponent<Listener>();
	Node& deep = world.CreateNode("deep", &inner);
	world.Step(1.0 / 60);

	for (Node* tapped : {&backdrop, &text, &button, &deep})
		world.QueueTap(tapped->Id());
	world.Step(1.0 / 60);
	EXPECT_EQ(outer.heard, (std::vector<std::string>{"backdrop", "text"}));
	EXPECT_EQ(near.heard, std::vector<std::string>{"deep"}) << "only the nearest listener hears it";
	EXPECT_EQ(presses, 1);
}

TEST(FindNode, AHolderAndANameFindTheOneInsideIt) {
	World world;
	Node& root = world.CreateNode("root");
	for (const char* holder : {"item0", "item1"})
		world.CreateNode("Item.Btn_Click", &world.CreateNode(holder, &world.CreateNode("row", &root)));
	Node* second = world.FindNode("item1/Item.Btn_Click");
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(second->Parent()->Name(), "item1");
	EXPECT_EQ(world.FindNode("Item.Btn_Click")->Parent()->Name(), "item0");
	EXPECT_EQ(world.FindNode("item2/Item.Btn_Click"), nullptr);
	EXPECT_EQ(world.FindNode("item1/nothing"), nullptr);
}

}  // namespace
}  // namespace quillrow
