// The colour palette stays readable for every player: any two colours look
// clearly different in normal sight and under the three simulated kinds of
// colour blindness, and no two colours share a symbol.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../../tools/assets/ColourVision.h"
#include "../../tools/assets/Palette.h"

namespace quillrow::assets {
namespace {

// Well above what anyone notices (about 2.3), so that hue and lightness carry
// the colour even on a small figure; the symbols carry it where they do not.
constexpr float LeastDistance = 23;

TEST(Palette, EveryTwoColoursLookApartInEveryKindOfSight) {
	for (const Vision vision : AllVisions)
		for (std::size_t i = 0; i < Palette.size(); ++i)
			for (std::size_t j = i + 1; j < Palette.size(); ++j)
				EXPECT_GE(SeenDistance(Palette[i].Rgb, Palette[j].Rgb, vision), LeastDistance)
					<< Palette[i].Name << " and " << Palette[j].Name << " in " << VisionName(vision);
}

TEST(Palette, TheSimulationsTellTheClassicConfusionsApartFromDistinctColours) {
	// A blue and a purple that deuteranopes confuse (the game's first palette had
	// them), against a pair that nobody confuses.
	EXPECT_LT(SeenDistance(0x1f6fd6, 0x8a4fd8, Vision::Deuteranopia), 8);
	EXPECT_GT(SeenDistance(0x1f6fd6, 0x8a4fd8, Vision::Normal), 30);
	EXPECT_GT(SeenDistance(0x0000ff, 0xffff00, Vision::Deuteranopia), 60);
}

TEST(Palette, EveryColourHasASymbolOfItsOwn) {
	std::set<Symbol> symbols;
	std::set<std::string> names;
	for (const PaletteEntry& entry : Palette) {
		symbols.insert(entry.Mark);
		names.insert(std::string(entry.Name));
	}
	EXPECT_EQ(symbols.size(), Palette.size());
	EXPECT_EQ(names.size(), Palette.size());
}

}  // namespace
}  // namespace quillrow::assets
