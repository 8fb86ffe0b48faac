#pragma once
// The board's entry points for the rest of the game and for the sim, so that
// they need not know the board's classes.

#include <nlohmann/json.hpp>

namespace quillrow {

class Node;
class World;

// Creates the board controller (GamePlay3D) and the 3-D board containers under the
// game-play screen's root. Showing that root builds the level; hiding it tears
// the board down.
void BuildBoardScene(World& world, Node& gamePlayScreen);

// Builds the current level again from its file (next level, retry, restart).
void RestartLevel();

// The board as the sim's dump shows it; null before any build.
nlohmann::json DumpBoard();

// Taps the figure of the passenger standing on cell (x, y); false when no passenger
// stands there (nothing is hit).
bool TapPassengerAt(int x, int y);

}  // namespace quillrow
