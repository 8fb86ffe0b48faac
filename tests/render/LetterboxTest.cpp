// The picture's place in windows of every shape, and the mapping of a mouse
// position to the canvas point under it.

#include <gtest/gtest.h>

#include "render/Letterbox.h"

namespace quillrow {
namespace {

const glm::vec2 Canvas{1080, 1920};

struct FitCase {
	const char* name;
	glm::vec2 window;
	glm::vec2 origin;
	glm::vec2 size;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, PlacesThePictureCentredAndAsLargeAsItFits) {
	const FitCase& c = GetParam();
	const Letterbox box(c.window, Canvas);
	EXPECT_FLOAT_EQ(box.Origin().x, c.origin.x);
	EXPECT_FLOAT_EQ(box.Origin().y, c.origin.y);
	EXPECT_FLOAT_EQ(box.Size().x, c.size.x);
	EXPECT_FLOAT_EQ(box.Size().y, c.size.y);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
	::testing::Values(FitCase{"exact", {540, 960}, {0, 0}, {540, 960}},
		FitCase{"wide_bars_left_and_right", {1080, 960}, {270, 0}, {540, 960}},
		FitCase{"tall_bars_above_and_below", {540, 1200}, {0, 120}, {540, 960}},
		FitCase{"larger_than_the_canvas", {2160, 3840}, {0, 0}, {2160, 3840}},
		FitCase{"minimised", {0, 0}, {0, 0}, {0, 0}}),
	[](const auto& info) { return std::string(info.param.name); });

struct PointCase {
	const char* name;
	glm::vec2 window;       // the window's size
	glm::vec2 windowPoint;  // y down from the top
	glm::vec2 canvasPoint;  // y up from the bottom
};

class LetterboxPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(LetterboxPoint, MapsWindowToCanvasAndBack) {
	const PointCase& c = GetParam();
	const Letterbox box(c.window, Canvas);
	const glm::vec2 canvas = box.WindowToCanvas(c.windowPoint);
	EXPECT_NEAR(canvas.x, c.canvasPoint.x, 1e-3);
	EXPECT_NEAR(canvas.y, c.canvasPoint.y, 1e-3);
	const glm::vec2 back = box.CanvasToWindow(c.canvasPoint);
	EXPECT_NEAR(back.x, c.windowPoint.x, 1e-3);
	EXPECT_NEAR(back.y, c.windowPoint.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Points, LetterboxPoint,
	::testing::Values(PointCase{"top_left_is_the_canvas_top", {540, 960}, {0, 0}, {0, 1920}},
		PointCase{"bottom_right_is_the_canvas_origin_side", {540, 960}, {540, 960}, {1080, 0}},
		PointCase{"centre", {540, 960}, {270, 480}, {540, 960}},
		PointCase{"wide_window_skips_the_left_bar", {1080, 960}, {270, 960}, {0, 0}},
		PointCase{"tall_window_skips_the_top_bar", {540, 1200}, {135, 120}, {270, 1920}}),
	[](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, ClicksOnTheBarsAreOutsideThePicture) {
	const Letterbox box({1080, 960}, Canvas);
	EXPECT_FALSE(box.Contains({100, 500}));
	EXPECT_FALSE(box.Contains({1000, 500}));
	EXPECT_TRUE(box.Contains({540, 500}));
}

TEST(Letterbox, PixelViewportFollowsTheDrawableDensityAndCountsFromTheBottom) {
	// A tall window on a double-density screen: the bar at the top of the window is
	// the same height as the one at the bottom, in pixels.
	const Letterbox box({540, 1200}, Canvas);
	EXPECT_EQ(box.PixelViewport({1080, 2400}), glm::ivec4(0, 240, 1080, 1920));
	// Off-centre only by the bars' sizes: a wide window's bar on the left.
	const Letterbox wide({1000, 960}, Canvas);
	EXPECT_EQ(wide.PixelViewport({1000, 960}), glm::ivec4(230, 0, 540, 960));
	EXPECT_EQ(Letterbox({0, 0}, Canvas).PixelViewport({0, 0}), glm::ivec4(0, 0, 0, 0));
}

}  // namespace
}  // namespace quillrow
