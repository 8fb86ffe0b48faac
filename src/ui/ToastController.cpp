#include "ui/ToastController.h"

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

void ToastController::Start() {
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
