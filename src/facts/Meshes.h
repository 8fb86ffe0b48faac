#pragma once
// The meshes the game's 3-D nodes show, by name: the engine carries a node's mesh
// as an id it does not interpret (engine/Node.h), the board picks them, and the
// front end builds and draws each one (render/MeshBuilder.h).

namespace quillrow {

enum class Mesh : int {
	None = 0,   // nothing is drawn
	Cube,
	Tile,       // a flat floor cell, 1.4 x 0.2 x 1.4
	Passenger,  // a standing figure, about 1 unit tall
	Boat,       // a hull with three seats along x
	Seat,
	Tunnel,
	Rope,
	Hand,       // the tutorial pointer
	Flag,
	Water,      // a wide plane under the dock
	Sphere,
};

}  // namespace quillrow
