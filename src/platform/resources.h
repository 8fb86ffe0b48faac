#pragma once
// Data shipped with the game: texts and level records by resource path, and
// records found by label (the sound records carry the label "AudioInfo").
//
// A resource path has no extension: "LevelInfo/Level_12", "App_Details",
// "Texture/Player/3". Textures are looked up by the front end itself; the game
// only names them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow {

// A text resource, or why it could not be had. `error` names the resource and the
// fault ("App_Details: not found"); it is empty exactly when the load worked.
struct LoadedText {
	std::string text;
	std::string error;
	bool Ok() const { return error.empty(); }
};

class Resources {
public:
	virtual ~Resources() = default;

	// A text resource such as "App_Details" or "LevelInfo/Level_3".
	virtual LoadedText LoadText(std::string_view path) = 0;

	// The locations of every asset carrying `label`, reported through `done`, which may
	// be called at once or on a later frame.
	virtual void FindAssetsWithLabel(std::string_view label,
		std::function<void(std::vector<std::string>)> done) = 0;
	// Loads one asset found above; `done` may be called at once or on a later frame.
	virtual void LoadAsset(std::string_view location, std::function<void(LoadedText)> done) = 0;
};

}  // namespace quillrow
