#include "Report.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "Generator.h"
#include "LevelFiles.h"
#include "LevelModel.h"
#include "Playout.h"
#include "Solver.h"
#include "assets/Canvas.h"
#include "assets/TextPainter.h"
#include "engine/Random.h"
#include "level/LevelFile.h"

namespace quillrow::levels {
namespace {

constexpr int Playouts = 40;
constexpr std::int64_t ReportPlays = 60000;

struct Row {
	int number = 0;
	int width = 0;
	int rows = 0;
	int passengers = 0;
	int colors = 0;
	int tunnels = 0;
	int chained = 0;
	int secret = 0;
	int reserved = 0;
	int slots = 0;
	int minSlots = 0;
	double winRate = 0;
	double target = 0;
	bool ok = false;
};

Row Measure(const std::string& dir, int number) {
	Row row;
	row.number = number;
	row.target = Generator::RecipeFor(number).difficulty;
	const LevelLoad load = ParseLevel(ReadLevelFile(dir, number).value_or(""), "Level_" + std::to_string(number));
	if (!load.Ok())
		return row;
	const LevelInfo& level = *load.level;
	const auto& layout = level.GetCellData(true);
	row.rows = static_cast<int>(layout.size());
	std::vector<bool> colours(ColorCount, false);
	for (const CellMatrixClass& r : layout) {
		row.width = std::max(row.width, static_cast<int>(r.cellArray.size()));
		for (const PassengerClass& cell : r.cellArray) {
			if (cell.isDisabled)
				continue;
			row.tunnels += cell.isTunnel ? 1 : 0;
			const size_t count = cell.isTunnel ? cell.passengers.size() : std::min<size_t>(1, cell.passengers.size());
			for (size_t i = 0; i < count; ++i) {
				const ColorClass& c = cell.passengers[i];
				++row.passengers;
				colours[static_cast<size_t>(c.color)] = true;
				row.chained += c.isChained ? 1 : 0;
				row.secret += c.isSecret ? 1 : 0;
				row.reserved += c.isReserved ? 1 : 0;
			}
		}
	}
	row.colors = static_cast<int>(std::count(colours.begin(), colours.end(), true));
	const std::optional<LevelModel> model = LevelModel::Build(level, true, number);
	if (!model)
		return row;
	row.slots = model->Slots();
	row.minSlots = Solver::MinimumSlots(*model, ReportPlays);
	Random rng(static_cast<std::uint64_t>(number));
	row.winRate = SensibleWinRate(*model, rng, Playouts);
	row.ok = true;
	return row;
}

// The curve: how often the sensible player loses (the higher, the harder) and the
// slack in slots, level by level, with the slot unlocks and the feature levels
// marked, the axes numbered and a legend. Without the game's fonts (beside the
// level folder) the picture is drawn without its words, and says so.
void Plot(const std::vector<Row>& rows, const std::string& file, const std::filesystem::path& fontFolder) {
	using namespace assets;
	constexpr int W = 1400;
	constexpr int H = 640;
	constexpr int Left = 90;
	constexpr int Right = 30;
	constexpr int Top = 90;
	constexpr int Bottom = 70;
	Canvas canvas(W, H);
	const auto put = [&](int x, int y, Rgba c, int radius) {
		for (int dy = -radius; dy <= radius; ++dy)
			for (int dx = -radius; dx <= radius; ++dx)
				if (dx * dx + dy * dy <= radius * radius)
					canvas.Blend(x + dx, y + dy, c, 1);
	};
	for (int y = 0; y < H; ++y)
		for (int x = 0; x < W; ++x)
			canvas.Blend(x, y, Hex(0xfbf7ef), 1);
	const auto px = [&](double level) { return Left + static_cast<int>((level - 1) / 457.0 * (W - Left - Right)); };
	const auto py = [&](double value) { return H - Bottom - static_cast<int>(value * (H - Top - Bottom)); };
	for (int g = 0; g <= 4; ++g)
		for (int x = Left; x < W - Right; ++x)
			canvas.Blend(x, py(g / 4.0), Hex(0xd8d0c0), 1);
	for (const int mark : {5, 10, 12, 75, 150})
		for (int y = Top; y < H - Bottom; ++y)
			canvas.Blend(px(mark), y, Hex(0x9ab0d0), 1);
	for (const char* feature : {"holes", "tunnel", "chained", "secret", "reserved"})
		for (int y = Top; y < H - Bottom; y += 2)
			canvas.Blend(px(Generator::FirstLevelWith(feature)), y, Hex(0x60a060), 1);
	// A running mean over eleven levels shows the trend through the spikes.
	std::vector<double> hardness;
	for (const Row& r : rows)
		hardness.push_back(r.ok ? 1.0 - r.winRate : 0);
	for (size_t i = 0; i < rows.size(); ++i) {
		put(px(rows[i].number), py(hardness[i]), Hex(0xe8472f), 3);
		const double slack = rows[i].minSlots > 0 ? (rows[i].slots - rows[i].minSlots) / 6.0 : 0;
		put(px(rows[i].number), py(slack), Hex(0x1f6fd6), 2);
		double sum = 0;
		int n = 0;
		for (size_t k = i >= 5 ? i - 5 : 0; k < std::min(rows.size(), i + 6); ++k, ++n)
			sum += hardness[k];
		put(px(rows[i].number), py(sum / n), Hex(0x2a2a3c), 2);
	}

	std::error_code missing;
	if (!std::filesystem::is_directory(fontFolder, missing)) {
		std::fprintf(stderr, "levels: %s: no fonts there, so the plot has no words\n", fontFolder.string().c_str());
		canvas.SavePng(file);
		return;
	}
	if (TTF_WasInit() == 0 && TTF_Init() != 0)
		throw std::runtime_error(std::string("the font library does not start: ") + TTF_GetError());
	TextPainter painter(fontFolder);
	// Canvas positions are in hundredths of its width.
	const float unit = static_cast<float>(W) / 100.0f;
	const auto at = [&](float x, float y) { return Vec2{x / unit, y / unit}; };
	const auto style = [](float size, std::uint32_t colour, bool bold) {
		TextStyle t;
		t.Size = size;
		t.MaxWidth = 60;
		t.Fill = Hex(colour);
		t.Bold = bold;
		return t;
	};
	painter.Draw(canvas, "Quillrow: difficulty of the 458 levels", at(W / 2.0f, 28), style(1.9f, 0x2a2a3c, true));
	for (const int level : {1, 100, 200, 300, 400, 458})
		painter.Draw(canvas, std::to_string(level), at(static_cast<float>(px(level)), H - Bottom + 18.0f),
			style(1.1f, 0x55504a, false));
	painter.Draw(canvas, "level", at(W / 2.0f, H - 22.0f), style(1.2f, 0x55504a, true));
	for (int g = 0; g <= 4; ++g)
		painter.Draw(canvas, std::to_string(g * 25) + "%", at(Left - 30.0f, static_cast<float>(py(g / 4.0))),
			style(1.1f, 0x55504a, false));
	// The legend, along the top.
	const struct {
		const char* text;
		std::uint32_t colour;
		float x;
	} legend[] = {
		{"losses of a sensible player", 0xe8472f, 130},
		{"their mean over 11 levels", 0x2a2a3c, 430},
		{"spare slots (1 slot = 1/6)", 0x1f6fd6, 700},
		{"controls and slots unlock", 0x9ab0d0, 960},
		{"a feature first appears", 0x60a060, 1210},
	};
	for (const auto& entry : legend) {
		put(static_cast<int>(entry.x) - 12, 62, Hex(entry.colour), 5);
		TextStyle t = style(1.0f, 0x3a3630, false);
		t.MaxWidth = 17;
		painter.Draw(canvas, entry.text, at(entry.x + 100, 62), t);
	}
	canvas.SavePng(file);
}

}  // namespace

int WriteReport(const std::string& levelDir, const std::string& prefix, int jobs) {
	const int total = Generator::TotalLevels;
	std::vector<Row> rows(static_cast<size_t>(total));
	std::atomic<int> next{0};
	const auto worker = [&] {
		for (int i = next++; i < total; i = next++)
			rows[static_cast<size_t>(i)] = Measure(levelDir, i + 1);
	};
	std::vector<std::thread> threads;
	for (int t = 1; t < jobs; ++t)
		threads.emplace_back(worker);
	worker();
	for (std::thread& t : threads)
		t.join();

	std::ofstream csv(prefix + ".csv", std::ios::binary | std::ios::trunc);
	csv << "level,width,rows,passengers,colours,tunnels,chained,secret,reserved,slots,min_slots,slack,win_rate,target\n";
	for (const Row& r : rows) {
		char line[256];
		std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.3f,%.2f\n", r.number, r.width, r.rows,
			r.passengers, r.colors, r.tunnels, r.chained, r.secret, r.reserved, r.slots, r.minSlots,
			r.minSlots > 0 ? r.slots - r.minSlots : -1, r.winRate, r.target);
		csv << line;
	}
	if (!csv) {
		std::fprintf(stderr, "levels: %s.csv cannot be written\n", prefix.c_str());
		return 1;
	}
	try {
		Plot(rows, prefix + ".png", std::filesystem::path(levelDir).parent_path() / "Fonts");
	} catch (const std::exception& e) {
		std::fprintf(stderr, "levels: %s\n", e.what());
		return 1;
	}
	std::printf("wrote %s.csv and %s.png\n", prefix.c_str(), prefix.c_str());
	return 0;
}

}  // namespace quillrow::levels
