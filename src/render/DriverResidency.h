#pragma once
// Keeps the graphics driver's libraries in memory until the process ends.
//
// SDL unloads the OpenGL library when its video system shuts down, and with it the
// driver the library pulled in. What the driver allocated for itself then has no
// owner any tool can name: a leak checker run over the game reports it as a leak
// of ours from an unknown module, hiding the leaks that are ours. Pinning every
// library loaded once a context exists costs nothing (they would stay until the
// process ends anyway) and keeps the driver's memory reachable and attributable.

namespace quillrow {

class DriverResidency {
public:
	// Marks every shared library loaded at this moment as never to be unloaded.
	// Call with a current context, so that the driver is among them. Safe to call
	// more than once; does nothing where the platform has no such notion.
	static void KeepLoaded();
};

}  // namespace quillrow
