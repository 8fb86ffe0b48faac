#pragma once
// The catalogue of level files and the pure rules of the two level counters.
//
// The player meets files 1 to TotalLevel in order. After the last file play goes on
// from file RepeatLevel with the other layout, and so on for ever; the number the
// player sees (CurrentLevel) keeps counting and is independent of the file number
// (LoadingLevel). The stored values themselves live in the preference store and are
// read and written by the stored progress; these helpers only say what to write.

#include <string>

namespace quillrow {

class LevelCatalogue {
public:
	// Number of level files, Level_1 to Level_458.
	static constexpr int TotalLevel = 458;
	// The file play goes on from after the last one.
	static constexpr int RepeatLevel = 100;

	// What setting LoadingLevel to a value stores: the value itself, or RepeatLevel
	// for any value past the last file, in which case the layout flag is flipped
	// first.
	struct LoadingLevelWrite {
		int storedValue = 1;
		bool flipsLayout = false;
	};
	static LoadingLevelWrite WriteLoadingLevel(int value);

	// The layout flag as stored: true exactly when the stored integer is 1 (a stored
	// 2 reads as false), and the integer stored for a flag.
	static bool IsPlayingMirrorFromStored(int stored);
	static int StoredFromIsPlayingMirror(bool isPlayingMirror);

	// The resource path of level file n: "LevelInfo/Level_" + decimal n, no padding.
	static std::string ResourcePath(int levelNumber);
};

}  // namespace quillrow
