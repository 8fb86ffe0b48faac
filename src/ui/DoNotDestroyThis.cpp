/*
 * Keeps one list per World of references to marked nodes, which Awake appends to and IsKept
 * searches.
 */
#include "ui/DoNotDestroyThis.h"

#include <algorithm>
#include <vector>

#include "engine/World.h"

namespace quillrow {
namespace {

// The marked objects of a World.
struct KeptNodes {
	std::vector<Ref<Node>> nodes;
};

}  // namespace

bool DoNotDestroyThis::IsKept(const Node& node) {
	const std::vector<Ref<Node>>& kept = node.GetWorld().Storage<KeptNodes>().nodes;
	// A reference whose node is gone reads as null, so it matches no node.
	return std::any_of(kept.begin(), kept.end(), [&](const Ref<Node>& k) { return k.Get() == &node; });
}

void DoNotDestroyThis::Awake() {
	GetWorld().Storage<KeptNodes>().nodes.emplace_back(&GetNode());
}

}  // namespace quillrow
