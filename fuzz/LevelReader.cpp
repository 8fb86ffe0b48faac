/*
 * Parses the input as a level and tests either outcome. A refusal needs a printable ASCII message
 * that starts with the file name. An accepted level must pass CheckLevel and survive being
 * written, parsed and written again.
 */
#include <string>

#include "Harnesses.h"
#include "level/LevelFile.h"

namespace quillrow::fuzz {

int LevelReader(const std::uint8_t* data, std::size_t size) {
	const std::string_view text(reinterpret_cast<const char*>(data), size);
	const LevelLoad load = ParseLevel(text, "Level_1");
	// Settled first, because the code below dereferences level whenever Ok() is true.
	if (load.Ok() != (load.level != nullptr))
		Broken("a level load both failed and gave a level, or neither");
	if (!load.Ok()) {
		if (load.error.rfind("Level_1: ", 0) != 0)
			Broken("the message does not name the file: " + load.error);
		for (const char c : load.error)
			if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
				Broken("the message is not one line of plain text: " + load.error);
		return 0;
	}
	const std::string checked = CheckLevel(*load.level, "Level_1");
	if (!checked.empty())
		Broken("an accepted level fails the level checks: " + checked);
	const std::string written = WriteLevel(*load.level);
	const LevelLoad again = ParseLevel(written, "Level_1");
	if (!again.Ok())
		Broken("a written level does not read back: " + again.error);
	// Compares two writer outputs, not the input, which may spell the same level differently.
	if (WriteLevel(*again.level) != written)
		Broken("a written level reads back as another level");
	return 0;
}

}  // namespace quillrow::fuzz
