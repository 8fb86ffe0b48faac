#pragma once
// The first scene: every long-lived object of the game, built once at start by
// the window and by the sim alike.

namespace quillrow {

class World;

// Builds the scene into `world` and starts it (the first-scene starter switches
// to the launch screen once the objects have started).
void BuildGameScene(World& world);

}  // namespace quillrow
