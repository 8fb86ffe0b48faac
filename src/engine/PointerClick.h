#pragma once
// An interface object that hears the taps completed on it or on anything inside
// it. The World tells the nearest one above the object hit (the object itself
// included), with the object the tap hit, unless that object is a button: a
// button takes its own taps. A popup's backdrop uses this to close on a tap on
// itself while taps on its contents pass through.

#include "engine/Component.h"

namespace quillrow {

class Node;

class PointerClickHandler : public Component {
public:
	virtual void OnPointerClick(const Node& hit) = 0;
};

}  // namespace quillrow
