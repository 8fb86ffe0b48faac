#include "ui/ToastController.h"

#include <algorithm>
#include <vector>

#include "engine/Interface.h"
#include "engine/World.h"
#include "ui/GameManager.h"
#include "ui/Widgets.h"

namespace quillrow {

void ToastController::Build(Node& root) {
	// Low on the screen, just above the board's bottom bar: clear of the passengers
	// the player is tapping, and of the buttons of a centred popup.
	UiRect rect;
	rect.anchorMin = {0.5f, 0.2f};
	rect.anchorMax = {0.5f, 0.2f};
	rect.size = {900, 150};
	root.rect = rect;
	root.layer = ToastLayer;
	root.opacity = 0.0f;
	UiImage bar;
	bar.color = {0.08f, 0.10f, 0.16f, 0.88f};
	bar.cornerRadius = 60;
	bar.catchesTaps = false;  // a message, not a wall: taps go through to the game
	root.image = bar;
	Node& text = MakeText(root, "messageTxt", "", {0, 0}, {860, 130}, 56, palette::White);
	ToastController& toast = root.AddComponent<ToastController>();
	toast.messageTxt = Ref<Node>(&text);
	toast.toastCanvasGrp = Ref<Node>(&root);
}

namespace {

// The shown texts of `node` and everything under it, as canvas rectangles.
void CollectTexts(const World& world, const Node& node, std::vector<CanvasRect>& out) {
	if (!node.IsShown())
		return;
	if (node.text && !node.text->text.empty() && node.rect)
		out.push_back(LayoutRect(world, node));
	for (const Node* child : node.Children())
		CollectTexts(world, *child, out);
}

bool Overlaps(float bottom, float top, const CanvasRect& r) {
	return bottom < r.min.y + r.size.y && r.min.y < top;
}

}  // namespace

void ToastController::Place() {
	Node* group = toastCanvasGrp.Get();
	if (!group || !group->rect)
		return;
	World& world = GetWorld();
	const Node* popup = GeneralDataManager::ActivePopUpObj().Get();
	_placedOver = popup ? popup->Id() : NodeId{};
	_isPlaced = true;
	group->rect->position = {0, 0};
	std::vector<CanvasRect> texts;
	if (popup && world.IsAlive(*popup))
		CollectTexts(world, *popup, texts);
	const CanvasRect home = LayoutRect(world, *group);
	const float height = home.size.y;
	const float bottom = home.min.y;
	const auto coversText = [&](float b) {
		return std::any_of(texts.begin(), texts.end(), [&](const CanvasRect& r) {
			return Overlaps(b, b + height, r) && home.min.x < r.min.x + r.size.x && r.min.x < home.min.x + home.size.x;
		});
	};
	if (!coversText(bottom))
		return;
	// Just below the popup's lowest text, or else just above its highest one.
	float lowest = bottom + height;
	float highest = bottom;
	for (const CanvasRect& r : texts) {
		lowest = std::min(lowest, r.min.y);
		highest = std::max(highest, r.min.y + r.size.y);
	}
	const float canvasHeight = world.CanvasSize().y;
	const float below = lowest - TextGap - height;
	const float above = highest + TextGap;
	float chosen = bottom;
	if (below >= TextGap && !coversText(below))
		chosen = below;
	else if (above + height <= canvasHeight - TextGap && !coversText(above))
		chosen = above;
	group->rect->position.y = chosen - bottom;
}

void ToastController::Update() {
	const Node* popup = GeneralDataManager::ActivePopUpObj().Get();
	const NodeId top = popup ? popup->Id() : NodeId{};
	if (!_isPlaced || top != _placedOver)
		Place();
}

void ToastController::Start() {
	Place();
	// The text is read on the first frame, so the latest message of that frame shows.
	if (Node* text = messageTxt.Get(); text && text->text)
		text->text->text = GameManager::ToastMsg();
	Node* group = toastCanvasGrp.Get();
	if (!group)
		return;
	World& world = GetWorld();
	world.FadeTo(*group, 1.0f, FadeSeconds);
	const NodeId id = group->Id();
	Invoke(ShownSeconds, [&world, id] {
		Node* g = world.Resolve(id);
		if (!g)
			return;
		world.FadeTo(*g, 0.0f, FadeSeconds).OnComplete([&world, id] {
			if (Node* done = world.Resolve(id))
				world.DestroyAtEndOfFrame(*done);
		});
	});
}

}  // namespace quillrow
