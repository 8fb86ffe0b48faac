/*
 * Works out stored level values and resource paths from its arguments alone, keeping and writing
 * nothing.
 */
#include "level/LevelCatalogue.h"

namespace quillrow {

LevelCatalogue::LoadingLevelWrite LevelCatalogue::WriteLoadingLevel(const int value) {
	// 458 is stored as is; 459 and 1000 both become 100 with a flip.
	if (value > TotalLevel)
		return LoadingLevelWrite{RepeatLevel, true};
	return LoadingLevelWrite{value, false};
}

bool LevelCatalogue::IsPlayingMirrorFromStored(const int stored) {
	return stored == 1;
}

int LevelCatalogue::StoredFromIsPlayingMirror(const bool isPlayingMirror) {
	return isPlayingMirror ? 1 : 0;
}

std::string LevelCatalogue::ResourcePath(const int levelNumber) {
	// The number is not range-checked: 0 gives "LevelInfo/Level_0".
	return "LevelInfo/Level_" + std::to_string(levelNumber);
}

}  // namespace quillrow
