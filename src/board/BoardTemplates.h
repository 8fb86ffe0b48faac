#pragma once
// The board's templates: plain functions that build the subtree of one tile,
// passenger, tunnel, boat (one look per board theme) or the tutorial hand, with
// the looks the front end draws and the controller each needs.
//
// Sizes the drawing relies on: a tile is 1.4 x 0.2 x 1.4 with its top at y = 0; a
// passenger is about 1.1 tall standing on y = 0; a boat is about 6 long in x and 2
// wide in z, its origin at the middle of the deck.

#include "engine/World.h"

namespace quillrow {

void BuildTile(Node& root);
// A figure with two chain ropes and a hit box for taps.
void BuildPassenger(Node& root);
void BuildTunnel(Node& root);
// A hull, three seats along x (each with an effect), the boarding point and the flag.
Template BoatTemplate(int theme);
void BuildHand(Node& root);

}  // namespace quillrow
