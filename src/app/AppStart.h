#pragma once
// AppStart: the steps of starting the game that the window and the page share.
//
// SdlSession brings up SDL with its picture and font parts and shuts them down in
// reverse; ReachHomeScreen and OpenLevel bring a freshly built game to the home
// screen or onto a board as a player would get there, for the options that start
// somewhere other than the launch screen (`--level`, `?level=`, screenshots).

#include <string>

namespace quillrow {

class World;

// SDL and its image and font parts, shut down in reverse when the app ends.
class SdlSession {
public:
	SdlSession();
	SdlSession(const SdlSession&) = delete;
	SdlSession& operator=(const SdlSession&) = delete;
	~SdlSession();
	bool Ok() const { return _video; }
	const std::string& Error() const { return _error; }

private:
	bool _video = false;
	bool _ttf = false;
	std::string _error;
};

// Brings the game to the home screen as a player would reach it: the launch screen
// is ended first, so that its own hand-over to the home screen cannot later pull
// the player off the board or close a popup. Runs frames of `frameSeconds`.
void ReachHomeScreen(World& world, double frameSeconds);

// Opens the board on level file `level` as if the player had come from the home screen.
void OpenLevel(World& world, int level, double frameSeconds);

}  // namespace quillrow
