/*
 * Flattens the scene tree into canvas rectangles ordered for drawing, and answers hit tests from
 * that same list. A walk down from the roots hands each child its parent's rectangle, opacity and
 * layer, while a single node's rectangle comes from climbing its ancestors through the same layout
 * step. Nothing is cached, so each call reflects the tree as it stands.
 */
#include "engine/Interface.h"

#include <algorithm>

#include "engine/World.h"

namespace quillrow {
namespace {

CanvasRect LayoutIn(const CanvasRect& parent, const Node& node) {
	const UiRect& r = *node.rect;
	const glm::vec2 a0 = parent.min + r.anchorMin * parent.size;
	const glm::vec2 a1 = parent.min + r.anchorMax * parent.size;
	const glm::vec2 own = glm::vec2(node.LocalScale());
	CanvasRect out;
	out.scale = parent.scale * own;
	// The anchor span comes from the parent's already scaled size, so only r.size takes the
	// parent's scale. With both anchors at 0.5, a size of 100 and own scale 2 under a 1080-wide
	// unscaled canvas, the width is 200 and, with a centred pivot, min.x is 540 - 100 = 440.
	out.size = ((a1 - a0) + r.size * parent.scale) * own;
	const glm::vec2 pivotPoint = a0 + (a1 - a0) * r.pivot + r.position * parent.scale;
	out.min = pivotPoint - out.size * r.pivot;
	out.rotation = parent.rotation + node.LocalEuler().z;
	return out;
}

CanvasRect CanvasOf(const World& world) {
	CanvasRect c;
	c.size = world.CanvasSize();
	return c;
}

void Collect(const World& world, const Node& node, const CanvasRect& parentRect, float parentOpacity, int layer,
	std::vector<InterfaceItem>& out) {
	if (!node.IsShown())
		return;
	// Replaces the inherited layer instead of adding to it: 1 inside 5 sorts as 1.
	const int myLayer = node.layer.value_or(layer);
	const float opacity = parentOpacity * node.opacity.value_or(1.0f);
	CanvasRect rect = parentRect;
	if (node.rect) {
		rect = LayoutIn(parentRect, node);
		out.push_back({&node, rect, opacity, myLayer});
	}
	for (const Node* child : node.Children())
		Collect(world, *child, node.rect ? rect : CanvasOf(world), opacity, myLayer, out);
}

}  // namespace

CanvasRect LayoutRect(const World& world, const Node& node) {
	if (!node.rect)
		return CanvasOf(world);
	const Node* parent = node.Parent();
	const CanvasRect parentRect = parent && parent->rect ? LayoutRect(world, *parent) : CanvasOf(world);
	return LayoutIn(parentRect, node);
}

std::vector<InterfaceItem> InterfaceDrawList(const World& world) {
	std::vector<InterfaceItem> items;
	for (const Node* root : world.Roots())
		Collect(world, *root, CanvasOf(world), 1.0f, 0, items);
	// Parents precede their children in the list; an unstable sort could put a parent over them.
	std::stable_sort(items.begin(), items.end(),
		[](const InterfaceItem& a, const InterfaceItem& b) { return a.layer < b.layer; });
	return items;
}

const Node* PickInterface(const World& world, glm::vec2 canvasPoint) {
	const std::vector<InterfaceItem> items = InterfaceDrawList(world);
	for (auto it = items.rbegin(); it != items.rend(); ++it) {
		const Node& n = *it->node;
		// A button catches even when not interactable.
		const bool catches = (n.image && n.image->catchesTaps) || n.button;
		if (!catches || it->opacity <= 0.001f)
			continue;
		if (it->rect.Contains(canvasPoint))
			return &n;
	}
	return nullptr;
}

}  // namespace quillrow
