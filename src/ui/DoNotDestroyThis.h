#pragma once
// DoNotDestroyThis: marks its object, when first woken, to be kept when a new
// scene is loaded. The game has a single scene today, so the mark only matters
// once a second scene exists; IsKept tells what a scene change must leave alone.

#include "engine/Component.h"

namespace quillrow {

class DoNotDestroyThis : public Component {
public:
	// Has `node` been marked by a DoNotDestroyThis?
	static bool IsKept(const Node& node);

protected:
	void Awake() override;
};

}  // namespace quillrow
