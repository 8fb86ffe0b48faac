#pragma once
// What a simulated ad network puts on the screen, for any front end that
// simulates its networks instead of reaching one (the desktop; a browser build
// can show the same): a full-screen card clearly labelled as a simulated
// advertisement, and a labelled banner strip. They hold no game rules and no
// network: the caller decides when each shows and what its close means.
//
// The card covers everything the game draws. It names the network it stands in
// for, says whether it is an interstitial or a rewarded video and counts down:
// an interstitial's close button appears when its 3 s have run out; a rewarded
// card's close button is there from the start, but only a card closed after its
// 5 s have run out calls `earned`, just before `closed` (the reward is granted
// once the card has gone, so the player sees what it brings). The close button is
// named SimulatedAdCard.Close_Btn_Click.
//
// The banner strip runs along the bottom edge and takes no taps.
//
// Both are nodes of the running World, made at its root; with no World running
// nothing is shown.

#include <functional>
#include <string>

#include "engine/Ref.h"

namespace quillrow {

class Node;

// The banner strip's height in pixels: slimmer than a phone's banner, so that it
// fits under the board's bottom bar and hides none of the game's controls.
inline constexpr int SimulatedBannerPixels = 36;

void ShowSimulatedAdCard(const std::string& network, bool rewarded, std::function<void()> earned,
	std::function<void()> closed);
Ref<Node> ShowSimulatedBanner(const std::string& network);
// Takes a shown card or strip away (nothing when it has gone) and forgets it.
void RemoveSimulatedAdNode(Ref<Node>& node);

}  // namespace quillrow
