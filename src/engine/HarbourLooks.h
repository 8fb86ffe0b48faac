#pragma once
// The colours of each board theme's harbour: its water, sky, wood and stone. The
// renderer paints the harbour with them and the theme shop shows them in each
// theme's preview, so the two always agree.

#include <glm/glm.hpp>

namespace quillrow {

struct HarbourPalette {
	glm::vec3 water;
	glm::vec3 sky;
	glm::vec3 wood;
	glm::vec3 stone;
};

inline constexpr int HarbourThemes = 6;

// Harbour, Lagoon, Sunset, Reef, Coral, Arctic: each theme's water, sky, wood
// and stone, chosen so that the passengers' colours still stand out on the wood.
inline constexpr HarbourPalette HarbourPalettes[HarbourThemes] = {
	{{0.26f, 0.6f, 0.86f}, {0.56f, 0.8f, 0.95f}, {0.74f, 0.55f, 0.36f}, {0.7f, 0.71f, 0.74f}},
	{{0.2f, 0.72f, 0.76f}, {0.76f, 0.72f, 0.96f}, {0.86f, 0.74f, 0.56f}, {0.92f, 0.85f, 0.7f}},
	{{0.34f, 0.42f, 0.7f}, {0.99f, 0.64f, 0.4f}, {0.62f, 0.38f, 0.27f}, {0.78f, 0.6f, 0.52f}},
	{{0.1f, 0.7f, 0.68f}, {0.62f, 0.92f, 0.9f}, {0.8f, 0.64f, 0.43f}, {0.9f, 0.83f, 0.64f}},
	{{0.2f, 0.56f, 0.74f}, {0.99f, 0.8f, 0.76f}, {0.86f, 0.55f, 0.48f}, {0.95f, 0.7f, 0.64f}},
	{{0.18f, 0.4f, 0.6f}, {0.86f, 0.93f, 0.99f}, {0.6f, 0.63f, 0.68f}, {0.93f, 0.96f, 0.99f}},
};

}  // namespace quillrow
