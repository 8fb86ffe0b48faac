#pragma once
// The parts the screens and popups around the board share: the popup's frame (a
// dimmed backdrop that takes every tap, a rounded panel with a coloured band and
// the title), an icon button, and the binding of a button to its handler.
//
// Buttons are named "<Class>.<Handler>" ("PausePopUp.Home_Btn_Click"), so that
// the sim and the tests press them by the handler they run.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Node.h"
#include "engine/Ref.h"

namespace quillrow {

// Calls `method` on `component` while it lives; nothing once it has gone.
template <class T>
std::function<void()> BindHandler(T& component, void (T::*method)()) {
	const Ref<T> self(&component);
	return [self, method] {
		if (T* target = self.Get())
			(target->*method)();
	};
}

// Makes `root` a full-screen popup and returns its panel, centred, of `panelSize`,
// with the title in a band along its top.
Node& MakePopupFrame(Node& root, std::string title, glm::vec2 panelSize);

// The band's height: content goes below panelSize.y / 2 - PopupBandHeight.
inline constexpr float PopupBandHeight = 180;

// A square button showing only the picture `icon` (a path under "UI/").
Node& MakeIconButton(Node& parent, std::string name, std::string icon, glm::vec2 center, float side,
	glm::vec4 color, std::function<void()> onPress);

// A picture that leaves the taps to what lies below (an icon on a button).
Node& MakeIcon(Node& parent, std::string name, std::string icon, glm::vec2 center, glm::vec2 size);

}  // namespace quillrow
