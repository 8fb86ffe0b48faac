// The board's textures and the configuration text as a fresh clone ships them.
// Every picture the board can name must be there and decode, or a passenger, a
// tunnel's count or a boat turns up blank in the middle of a level; the
// configuration text must split into the three fields the links are built from.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "level/LevelInfo.h"
#include "platform/desktop/FileResources.h"

namespace quillrow {
namespace {

using test::SourceAssets;

// Boats have hull textures per theme folder 0 to 2 (later themes share folder 2);
// seats have four looks; the two end waiting slots open at these levels.
constexpr int BoatThemeFolders = 3;
constexpr int ChairLooks = 4;
constexpr int UnlockLevels[] = {75, 150};

// Every texture resource path the board can ask for.
std::vector<std::string> BoardTexturePaths() {
	std::vector<std::string> paths;
	for (int c = 0; c < ColorCount; ++c) {
		const std::string colour = std::to_string(c);
		paths.push_back("Texture/Player/" + colour);
		paths.push_back("Texture/PlayerReserve/" + colour);
		for (int t = 0; t < BoatThemeFolders; ++t)
			paths.push_back("Texture/Boat/" + std::to_string(t) + "/" + colour);
	}
	paths.push_back("Texture/Player/Secret");
	for (int n = 0; n <= MaxTunnelQueue; ++n)
		paths.push_back("Texture/Tunnel/" + std::to_string(n));
	for (const int level : UnlockLevels)
		paths.push_back("Texture/" + std::to_string(level));
	for (int s = 0; s < ChairLooks; ++s)
		paths.push_back("Texture/Chair/" + std::to_string(s));
	for (int n = 0; n <= MaxReservedCount; ++n)
		paths.push_back("Texture/Flag/r" + std::to_string(n));
	return paths;
}

std::string Lines(const std::vector<std::string>& items) {
	std::string text;
	for (const std::string& item : items)
		text += "\n  " + item;
	return text;
}

TEST(BoardTextures, EveryPathTheBoardCanNameIsAPictureThatDecodes) {
	std::vector<std::string> missing;
	std::vector<std::string> damaged;
	for (const std::string& path : BoardTexturePaths()) {
		const std::filesystem::path file = SourceAssets() / (path + ".png");
		if (!std::filesystem::is_regular_file(file)) {
			missing.push_back(path);
			continue;
		}
		const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(IMG_Load(file.c_str()), &SDL_FreeSurface);
		if (!picture || picture->w <= 0 || picture->h <= 0)
			damaged.push_back(path + ": " + IMG_GetError());
	}
	EXPECT_TRUE(missing.empty()) << "no picture under assets/ for:" << Lines(missing);
	EXPECT_TRUE(damaged.empty()) << "pictures that do not decode:" << Lines(damaged);
}

std::vector<std::string> SplitFields(const std::string& text) {
	std::vector<std::string> fields{""};
	for (const char c : text) {
		if (c == '$')
			fields.emplace_back();
		else
			fields.back() += c;
	}
	return fields;
}

TEST(AppDetails, SplitsIntoPrivacyAddressSupportMailAndStoreId) {
	FileResources resources(SourceAssets());
	const LoadedText details = resources.LoadText("App_Details");
	ASSERT_TRUE(details.Ok()) << details.error;
	const std::vector<std::string> fields = SplitFields(details.text);
	ASSERT_EQ(fields.size(), 3u) << "App_Details: " << details.text;
	// A stray space or line break would end up inside the store link, the mail
	// address or the privacy page's address.
	for (const std::string& field : fields)
		EXPECT_EQ(field.find_first_of(" \t\r\n"), std::string::npos) << "App_Details field '" << field << "'";
	EXPECT_TRUE(fields[0].starts_with("https://")) << fields[0];
	EXPECT_NE(fields[1].find('@'), std::string::npos) << fields[1];
	EXPECT_FALSE(fields[2].empty());
	EXPECT_TRUE(std::all_of(fields[2].begin(), fields[2].end(), [](unsigned char c) { return std::isdigit(c); }))
		<< "the store id is a number: " << fields[2];
}

}  // namespace
}  // namespace quillrow
