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
constexpr std::int64_t ReportPlays = 1000000;

// What one layout measures.
struct LayoutFigures {
	FewestSlots fewest;
	double lookAhead = 0;      // the look-ahead player's win rate
	double sensible = 0;       // the sensible player's win rate
	int firstTaps = 0;         // legal first taps
	int firstTapsWinning = 0;  // of them, those from which the level can still be won
	int firstTapsUnknown = 0;  // of them, those the solver could not settle
};

struct Row {
	int number = 0;
	int width = 0;
	int rows = 0;
	int passengers = 0;
	int colors = 0;
	int holes = 0;
	int tunnels = 0;
	int chained = 0;
	int secret = 0;
	int reserved = 0;
	int slots = 0;
	bool shaped = false;       // more than a rectangle with scattered single holes
	std::string shape;         // the board's outline: holes and tunnels by cell
	LayoutFigures layout[2];   // the layout played first, then its mirror
	double target = 0;
	int askedSlots = 0;        // the fewest slots the generator made the level to need
	bool ok = false;
};

// The outline of a layout, one character per cell ('#' a hole, 'T' a tunnel, '.'
// a tile) with rows apart; and whether the board has a shape beyond a rectangle with
// scattered single holes: rows of different widths, or two holes side by side (a
// notch, a gap, a neck, a picture).
std::string Outline(const std::vector<CellMatrixClass>& layout, bool* shaped) {
	std::string out;
	*shaped = false;
	for (size_t r = 0; r < layout.size(); ++r) {
		const auto& cells = layout[r].cellArray;
		if (r > 0 && cells.size() != layout[0].cellArray.size())
			*shaped = true;
		for (size_t j = 0; j < cells.size(); ++j) {
			out += cells[j].isDisabled ? '#' : cells[j].isTunnel ? 'T' : '.';
			if (!cells[j].isDisabled)
				continue;
			const auto hole = [&](size_t rr, size_t jj) {
				return rr < layout.size() && jj < layout[rr].cellArray.size() && layout[rr].cellArray[jj].isDisabled;
			};
			if (hole(r, j + 1) || hole(r + 1, j))
				*shaped = true;
		}
		out += '/';
	}
	return out;
}

LayoutFigures MeasureLayout(const LevelModel& model, int number) {
	LayoutFigures f;
	f.fewest = Solver::MinimumSlots(model, ReportPlays);
	Random rng(static_cast<std::uint64_t>(number));
	f.sensible = SensibleWinRate(model, rng, Playouts);
	f.lookAhead = LookAheadWinRate(model, rng, Playouts);
	const Play start(model);
	for (const Move& m : start.AcceptedTaps()) {
		++f.firstTaps;
		if (m.kind == TapKind::Wait && start.Waiting() + 1 >= model.Slots())
			continue;  // into the last slot: lost at once
		Play next = start;
		next.Apply(m);
		// The rest of the game from here, searched as a level of its own would be.
		const Verdict v = Solver::SolveFrom(model, next, ReportPlays).verdict;
		f.firstTapsWinning += v == Verdict::Winnable ? 1 : 0;
		f.firstTapsUnknown += v == Verdict::Undecided ? 1 : 0;
	}
	return f;
}

Row Measure(const std::string& dir, int number) {
	Row row;
	row.number = number;
	row.target = Generator::RecipeFor(number).difficulty;
	row.askedSlots = Generator::RecipeFor(number).fewestSlots;
	const LevelLoad load = ParseLevel(ReadLevelFile(dir, number).value_or(""), "Level_" + std::to_string(number));
	if (!load.Ok())
		return row;
	const LevelInfo& level = *load.level;
	const auto& layout = level.GetCellData(true);
	row.rows = static_cast<int>(layout.size());
	row.shape = Outline(layout, &row.shaped);
	std::vector<bool> colours(ColorCount, false);
	for (const CellMatrixClass& r : layout) {
		row.width = std::max(row.width, static_cast<int>(r.cellArray.size()));
		for (const PassengerClass& cell : r.cellArray) {
			if (cell.isDisabled) {
				++row.holes;
				continue;
			}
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
	for (const bool mirror : {true, false}) {
		const std::optional<LevelModel> model = LevelModel::Build(level, mirror, number);
		if (!model)
			return row;
		row.slots = model->Slots();
		row.layout[mirror ? 0 : 1] = MeasureLayout(*model, number);
	}
	row.ok = true;
	return row;
}

// The fewest slots of a layout as a number for the figures: the known answer, else
// the proved lower bound (an unknown layout is listed apart).
double Fewest(const LayoutFigures& f) { return f.fewest.Known() ? f.fewest.atMost : f.fewest.atLeast; }
double MeanFewest(const Row& r) { return (Fewest(r.layout[0]) + Fewest(r.layout[1])) / 2; }
double MeanLookAhead(const Row& r) { return (r.layout[0].lookAhead + r.layout[1].lookAhead) / 2; }

// The curve: how often the sensible player loses (the higher, the harder) and the
// slack in slots, level by level, with the slot unlocks and the feature levels
// marked, the axes numbered and a legend. Without the game's fonts (beside the
// level folder) the picture is drawn without its words, and says so.
void Plot(const std::vector<Row>& rows, const std::string& file, const std::filesystem::path& fontFolder) {
	using namespace assets;
	constexpr int W = 1400;
	constexpr int H = 640;
	constexpr int Left = 90;
	constexpr int Right = 50;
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
	// Dots per level, a running mean over eleven levels through the look-ahead
	// player's losses, and a ring on every tenth level so that its peak shows.
	std::vector<double> hardness;
	for (const Row& r : rows)
		hardness.push_back(r.ok ? 1.0 - MeanLookAhead(r) : 0);
	for (size_t i = 0; i < rows.size(); ++i) {
		const int x = px(rows[i].number);
		put(x, py(hardness[i]), Hex(0xe8472f), 3);
		const int y = py(rows[i].ok ? MeanFewest(rows[i]) / 7.0 : 0);
		if (rows[i].number % 10 == 0)
			put(x, y, Hex(0x0b2a66), 5);
		put(x, y, Hex(0x1f6fd6), 3);
		double sum = 0;
		int n = 0;
		for (size_t k = i >= 5 ? i - 5 : 0; k < std::min(rows.size(), i + 6); ++k, ++n)
			sum += hardness[k];
		put(x, py(sum / n), Hex(0x2a2a3c), 2);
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
	for (const int slots : {1, 3, 5, 7})
		painter.Draw(canvas, std::to_string(slots), at(W - Right + 12.0f, static_cast<float>(py(slots / 7.0))),
			style(1.1f, 0x1f6fd6, true));
	// The legend, along the top.
	const struct {
		const char* text;
		std::uint32_t colour;
		float x;
	} legend[] = {
		{"losses of a look-ahead player", 0xe8472f, 130},
		{"their mean over 11 levels", 0x2a2a3c, 430},
		{"fewest slots (right scale)", 0x1f6fd6, 700},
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

// The catalogue's figures, measured over both layouts of each level: the fewest
// slots by band, the levels that need all but one usable slot, the tenth-level
// peaks, the look-ahead player, the first taps that still win, the feature levels
// among their ten, the board shapes and the passengers by band, and every layout
// whose fewest slots the searches could not settle.
void PrintFigures(const std::vector<Row>& rows) {
	const auto band = [&](int from, int to) {
		std::vector<const Row*> out;
		for (const Row& r : rows)
			if (r.ok && r.number >= from && r.number <= to)
				out.push_back(&r);
		return out;
	};
	const auto median = [](std::vector<double> v) {
		if (v.empty())
			return 0.0;
		std::sort(v.begin(), v.end());
		const size_t n = v.size();
		return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
	};
	const auto fewestOf = [&](int from, int to) {
		std::vector<double> v;
		for (const Row* r : band(from, to))
			for (const LayoutFigures& f : r->layout)
				v.push_back(Fewest(f));
		return v;
	};
	std::printf("measured on both layouts of every level\n");
	for (const auto& [from, to] : {std::pair{1, 25}, {1, 100}, {101, 200}, {201, 300}, {301, 458}}) {
		const std::vector<double> v = fewestOf(from, to);
		std::printf("fewest slots that win, levels %d-%d: median %.1f, most %.0f\n", from, to, median(v),
			v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
	}
	// A level needs every usable slot when the fewest slots that win are all of them
	// (the last one loses as it fills, so every other one is filled on the way), and
	// all but one when they are one fewer.
	int everySlot = 0;
	int allButOne = 0;
	int late = 0;
	for (const Row* r : band(201, 458))
		for (const LayoutFigures& f : r->layout) {
			++late;
			everySlot += Fewest(f) >= r->slots ? 1 : 0;
			allButOne += Fewest(f) == r->slots - 1 ? 1 : 0;
		}
	std::printf("layouts of levels 201-458 that need every usable slot: %.1f %%, all but one: %.1f %%, together %.1f %%\n",
		late ? 100.0 * everySlot / late : 0, late ? 100.0 * allButOne / late : 0,
		late ? 100.0 * (everySlot + allButOne) / late : 0);
	double peakSum = 0;
	double peakLow = 99;
	double peakHigh = -99;
	int peaks = 0;
	for (int n = 20; n + 2 <= static_cast<int>(rows.size()); n += 10) {
		const auto at = [&](int k) { return MeanFewest(rows[static_cast<size_t>(k - 1)]); };
		const double over = at(n) - (at(n - 2) + at(n - 1) + at(n + 1) + at(n + 2)) / 4;
		peakSum += over;
		peakLow = std::min(peakLow, over);
		peakHigh = std::max(peakHigh, over);
		++peaks;
	}
	std::printf("every tenth level from 20 on, fewest slots over its 4 neighbours: mean %+.2f (from %+.2f to %+.2f)\n",
		peaks ? peakSum / peaks : 0, peakLow, peakHigh);
	for (const auto& [from, to] : {std::pair{1, 100}, {101, 200}, {201, 300}, {301, 458}}) {
		double sum = 0;
		const auto levels = band(from, to);
		for (const Row* r : levels)
			sum += MeanLookAhead(*r);
		std::printf("look-ahead player's win rate, levels %d-%d: %.2f\n", from, to,
			levels.empty() ? 0 : sum / static_cast<double>(levels.size()));
	}
	int taps = 0;
	int winning = 0;
	int unknownTaps = 0;
	for (const Row* r : band(201, 458))
		for (const LayoutFigures& f : r->layout) {
			taps += f.firstTaps;
			winning += f.firstTapsWinning;
			unknownTaps += f.firstTapsUnknown;
		}
	std::printf("legal first taps of levels 201-458 from which the level can still be won: %.2f (%d of %d, %d unknown)\n",
		taps ? static_cast<double>(winning) / taps : 0, winning, taps, unknownTaps);
	// Only a layout that needs every usable slot can lose on its first tap: with a slot
	// to spare, parking one passenger more than a winning line does costs it one slot
	// at most. Those layouts are shown apart, and the share per layout beside the
	// share of all taps.
	int tightTaps = 0;
	int tightWinning = 0;
	double perLayout = 0;
	for (const Row* r : band(201, 458))
		for (const LayoutFigures& f : r->layout) {
			perLayout += f.firstTaps ? static_cast<double>(f.firstTapsWinning) / f.firstTaps : 1;
			if (Fewest(f) < r->slots)
				continue;
			tightTaps += f.firstTaps;
			tightWinning += f.firstTapsWinning;
		}
	std::printf("  of them on layouts that need every usable slot: %.2f (%d of %d); the mean share per layout: %.2f\n",
		tightTaps ? static_cast<double>(tightWinning) / tightTaps : 0, tightWinning, tightTaps,
		late ? perLayout / late : 0);
	// Easiest first: fewer slots, then a higher win rate for the look-ahead player.
	for (const char* feature : {"holes", "tunnel", "chained", "secret", "reserved"}) {
		const int first = Generator::FirstLevelWith(feature);
		const int from = std::max(2, first - 4);
		const int to = std::min(static_cast<int>(rows.size()), from + 9);
		const Row& own = rows[static_cast<size_t>(first - 1)];
		int easier = 0;
		for (const Row* r : band(from, to))
			if (MeanFewest(*r) < MeanFewest(own)
				|| (MeanFewest(*r) == MeanFewest(own) && MeanLookAhead(*r) > MeanLookAhead(own)))
				++easier;
		std::printf("%s first on level %d: %d of levels %d-%d are easier\n", feature, first, easier, from, to);
	}
	for (const auto& [from, to] : {std::pair{1, 100}, {101, 200}, {201, 300}, {301, 458}}) {
		const auto levels = band(from, to);
		int shaped = 0;
		double passengers = 0;
		std::vector<std::string> shapes;
		for (const Row* r : levels) {
			shaped += r->shaped ? 1 : 0;
			passengers += r->passengers;
			shapes.push_back(r->shape);
		}
		std::sort(shapes.begin(), shapes.end());
		const size_t distinct = static_cast<size_t>(std::unique(shapes.begin(), shapes.end()) - shapes.begin());
		const double n = std::max<double>(1, static_cast<double>(levels.size()));
		std::printf("levels %d-%d: %zu distinct board shapes, %.0f %% shaped beyond scattered holes, %.1f passengers a level\n",
			from, to, distinct, 100.0 * shaped / n, passengers / n);
	}
	int unknown = 0;
	for (const Row& r : rows)
		for (int l = 0; l < 2; ++l)
			if (r.ok && !r.layout[l].fewest.Known()) {
				++unknown;
				std::printf("unknown fewest slots: Level_%d %s, %d to %s\n", r.number, l == 0 ? "newCellMatrix" : "cellMatrix",
					r.layout[l].fewest.atLeast,
					r.layout[l].fewest.atMost > 0 ? std::to_string(r.layout[l].fewest.atMost).c_str() : "?");
			}
	std::printf("layouts whose fewest slots are unknown: %d of %zu\n", unknown, 2 * rows.size());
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
	csv << "level,width,rows,passengers,colours,holes,tunnels,chained,secret,reserved,shaped,slots,"
		   "fewest_first,fewest_mirror,fewest_known,lookahead_win,sensible_win,first_taps,first_taps_winning,"
		   "first_taps_unknown,target,asked_slots\n";
	// A fewest-slots answer the searches could not settle is written as its range.
	const auto fewestText = [](const FewestSlots& f) {
		if (f.Known())
			return std::to_string(f.atMost);
		return std::to_string(f.atLeast) + "-" + (f.atMost > 0 ? std::to_string(f.atMost) : std::string("?"));
	};
	for (const Row& r : rows) {
		const LayoutFigures& a = r.layout[0];
		const LayoutFigures& b = r.layout[1];
		char line[512];
		std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%s,%s,%d,%.3f,%.3f,%d,%d,%d,%.2f,%d\n",
			r.number, r.width, r.rows, r.passengers, r.colors, r.holes, r.tunnels, r.chained, r.secret, r.reserved,
			r.shaped ? 1 : 0, r.slots, fewestText(a.fewest).c_str(), fewestText(b.fewest).c_str(),
			a.fewest.Known() && b.fewest.Known() ? 1 : 0, MeanLookAhead(r), (a.sensible + b.sensible) / 2,
			a.firstTaps + b.firstTaps, a.firstTapsWinning + b.firstTapsWinning, a.firstTapsUnknown + b.firstTapsUnknown,
			r.target, r.askedSlots);
		csv << line;
	}
	if (!csv) {
		std::fprintf(stderr, "levels: %s.csv cannot be written\n", prefix.c_str());
		return 1;
	}
	PrintFigures(rows);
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
