#pragma once
// The game's shipped data read from the data folder ("assets" beside the game).
//
// A text resource "LevelInfo/Level_9" is the first of
// <data>/LevelInfo/Level_9.json, .txt, or the bare name that exists. Assets with
// a label are the .json files of the folder named like the label, sorted by file
// name: the label "AudioInfo" finds assets/AudioInfo/*.json. Their locations are
// the file paths inside the data folder ("AudioInfo/Click.json").
//
// Every fault comes back as a message naming the resource and what is wrong:
// not found (and where it was looked for), unreadable, over 4 MiB, or a path
// that tries to leave the data folder. Answers are given at once.

#include <cstdint>
#include <filesystem>

#include "platform/desktop/DataFolder.h"
#include "platform/resources.h"

namespace quillrow {

class FileResources final : public Resources {
public:
	// No shipped text comes near this; a bigger file is damaged or not ours.
	static constexpr std::uintmax_t MaxTextBytes = 4u << 20;

	explicit FileResources(std::filesystem::path dataDir);

	LoadedText LoadText(std::string_view path) override;
	void FindAssetsWithLabel(std::string_view label,
		std::function<void(std::vector<std::string>)> done) override;
	void LoadAsset(std::string_view location, std::function<void(LoadedText)> done) override;

private:
	LoadedText Read(std::string_view name, const std::filesystem::path& file) const;
	std::string Shown(const std::filesystem::path& file) const;

	DataFolder _folder;
};

}  // namespace quillrow
