// make_assets: draws and synthesises every generated asset of the game into a
// folder, the same bytes on every run.
//
//   make_assets <assets dir> [--fonts <font dir>]
//
// It writes the board's textures (Texture/...), the interface pictures (UI/...),
// the sounds (Audio/*.wav) and their sound records (AudioInfo/*.json). The fonts
// are read from <assets dir>/Fonts unless --fonts names another folder; the tool
// never writes them, nor the level files or App_Details. The output is committed
// under assets/, so a fresh clone has the assets without running this.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetFolder.h"
#include "assets/BoardTextures.h"
#include "assets/Clip.h"
#include "assets/Icons.h"
#include "assets/Sounds.h"
#include "assets/Synth.h"
#include "assets/TextPainter.h"
#include "level/LevelInfo.h"

namespace quillrow::assets {
namespace {

// Hull textures exist for theme folders 0 to 2 (every theme past 1 uses folder 2)
// and seat looks 0 to 3.
constexpr int BoatThemeFolders = 3;
constexpr int ChairLooks = 4;
// The waiting slots that open later show these levels.
constexpr int UnlockLevels[] = {75, 150};

void WriteBoardTextures(AssetFolder& out, TextPainter& text) {
	for (int c = 0; c < ColorCount; ++c) {
		out.WritePng("Texture/Player/" + std::to_string(c) + ".png", DrawPassenger(c));
		out.WritePng("Texture/PlayerReserve/" + std::to_string(c) + ".png", DrawReservedPassenger(c));
	}
	out.WritePng("Texture/Player/Secret.png", DrawSecretPassenger(text));
	for (int n = 0; n <= MaxTunnelQueue; ++n)
		out.WritePng("Texture/Tunnel/" + std::to_string(n) + ".png", DrawTunnelCount(text, n));
	for (const int level : UnlockLevels)
		out.WritePng("Texture/" + std::to_string(level) + ".png", DrawUnlockLevel(text, level));
	for (int t = 0; t < BoatThemeFolders; ++t)
		for (int c = 0; c < ColorCount; ++c)
			out.WritePng("Texture/Boat/" + std::to_string(t) + "/" + std::to_string(c) + ".png", DrawBoatHull(t, c));
	for (int s = 0; s < ChairLooks; ++s)
		out.WritePng("Texture/Chair/" + std::to_string(s) + ".png", DrawChair(s));
	for (int n = 0; n <= MaxReservedCount; ++n)
		out.WritePng("Texture/Flag/r" + std::to_string(n) + ".png", DrawFlag(text, n));
}

void WriteInterface(AssetFolder& out, TextPainter& text) {
	out.WritePng("UI/Coin.png", DrawCoin());
	out.WritePng("UI/Heart.png", DrawHeart());
	out.WritePng("UI/Lock.png", DrawLock());
	out.WritePng("UI/Ad.png", DrawAdBadge());
	out.WritePng("UI/Undo.png", DrawUndo());
	out.WritePng("UI/AddPlace.png", DrawAddPlace());
	out.WritePng("UI/Move.png", DrawMove());
	out.WritePng("UI/Settings.png", DrawSettings());
	out.WritePng("UI/Pause.png", DrawPause());
	out.WritePng("UI/Play.png", DrawPlay());
	out.WritePng("UI/Close.png", DrawClose());
	out.WritePng("UI/Home.png", DrawHome());
	out.WritePng("UI/Retry.png", DrawRetry());
	out.WritePng("UI/Next.png", DrawNext());
	out.WritePng("UI/SoundOn.png", DrawSound(true));
	out.WritePng("UI/SoundOff.png", DrawSound(false));
	out.WritePng("UI/VibrationOn.png", DrawVibration(true));
	out.WritePng("UI/VibrationOff.png", DrawVibration(false));
	out.WritePng("UI/Share.png", DrawShare());
	out.WritePng("UI/Mail.png", DrawMail());
	out.WritePng("UI/Privacy.png", DrawPrivacy());
	out.WritePng("UI/Star.png", DrawStar(true));
	out.WritePng("UI/StarEmpty.png", DrawStar(false));
	out.WritePng("UI/Theme.png", DrawTheme());
	out.WritePng("UI/Gift.png", DrawGift());
	out.WritePng("UI/Spinner.png", DrawSpinner());
	out.WritePng("UI/Panel.png", DrawPanel());
	out.WritePng("UI/Button.png", DrawButton());
	out.WritePng("UI/Hand.png", DrawHand());
	out.WritePng("UI/Logo.png", DrawLogo(text));
	for (const int size : {48, 128, 256})
		out.WritePng("UI/AppIcon" + std::to_string(size) + ".png", DrawAppIcon(size));
}

// One sound: its clip, and the record the sound manager loads for it.
struct Sound {
	std::string_view Id;
	Clip (*Make)();
	int Type = 0;  // 0 an effect, 1 music
	std::string_view Volume;  // written as is, so the record's text never varies
};

void WriteSounds(AssetFolder& out) {
	// Every sound plays at volume 1: its level is set in the clip itself (the
	// effects peak near -1 dB of full scale, the music well below them), so what
	// a file measures is what the player hears.
	const Sound sounds[] = {
		{"Click", MakeClick, 0, "1"},
		{"Move", MakeMove, 0, "1"},
		{"BoatArrive", MakeBoatArrive, 0, "1"},
		{"LevelComplete", MakeLevelComplete, 0, "1"},
		{"CoinCollect", MakeCoinCollect, 0, "1"},
		{"CoinTick", MakeCoinTick, 0, "1"},
		{"Seat1", [] { return MakeSeat(0); }, 0, "1"},
		{"Seat2", [] { return MakeSeat(1); }, 0, "1"},
		{"Seat3", [] { return MakeSeat(2); }, 0, "1"},
		{"WaitLand", MakeWaitLand, 0, "1"},
		{"Blocked", MakeBlocked, 0, "1"},
		{"BoatHorn", MakeBoatHorn, 0, "1"},
		{"BoatLeave", MakeBoatLeave, 0, "1"},
		{"TunnelPop", MakeTunnelPop, 0, "1"},
		{"ChainBreak", MakeChainBreak, 0, "1"},
		{"SecretReveal", MakeSecretReveal, 0, "1"},
		{"Undo", MakeUndo, 0, "1"},
		{"AddPlace", MakeAddPlace, 0, "1"},
		{"MoveBooster", MakeMoveBooster, 0, "1"},
		{"PopupOpen", MakePopupOpen, 0, "1"},
		{"PopupClose", MakePopupClose, 0, "1"},
		{"Swoosh", MakeSwoosh, 0, "1"},
		{"Purchase", MakePurchase, 0, "1"},
		{"Denied", MakeDenied, 0, "1"},
		{"RewardReveal", MakeRewardReveal, 0, "1"},
		{"LifeGain", MakeLifeGain, 0, "1"},
		{"Star", MakeStar, 0, "1"},
		{"Unlock", MakeUnlock, 0, "1"},
		{"Burst", MakeBurst, 0, "1"},
		{"Music", MakeMusic, 1, "1"},
	};
	for (const Sound& sound : sounds) {
		const std::string id(sound.Id);
		const Clip clip = sound.Make();
		out.WriteBytes("Audio/" + id + ".wav", clip.ToWav());
		// Music starts by itself, looping, as soon as its record is loaded.
		const bool music = sound.Type == 1;
		out.WriteBytes("AudioInfo/" + id + ".json",
			"{\"id\": \"" + id + "\", \"audioClip\": \"Audio/" + id + "\", \"type\": " + std::to_string(sound.Type) +
				", \"playAndLoopOnStart\": " + (music ? "true" : "false") + ", \"clipVolume\": " +
				std::string(sound.Volume) + "}\n");
	}
}

// SDL, its picture saver and its font renderer, for the length of the run.
class Libraries {
public:
	Libraries() {
		if (SDL_Init(0) != 0)
			throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
		if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
			throw std::runtime_error(std::string("cannot start the PNG writer: ") + IMG_GetError());
		if (TTF_Init() != 0)
			throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
	}
	~Libraries() {
		TTF_Quit();
		IMG_Quit();
		SDL_Quit();
	}
	Libraries(const Libraries&) = delete;
	Libraries& operator=(const Libraries&) = delete;
};

int Run(const std::vector<std::string_view>& args) {
	std::filesystem::path outDir;
	std::filesystem::path fontDir;
	for (std::size_t i = 0; i < args.size(); ++i) {
		if (args[i] == "--fonts" && i + 1 < args.size())
			fontDir = args[++i];
		else if (outDir.empty() && !args[i].starts_with("--"))
			outDir = args[i];
		else {
			std::fprintf(stderr, "make_assets: unexpected argument '%.*s'\n", static_cast<int>(args[i].size()), args[i].data());
			outDir.clear();
			break;
		}
	}
	if (outDir.empty()) {
		std::fprintf(stderr, "usage: make_assets <assets dir> [--fonts <font dir>]\n");
		return 2;
	}
	if (fontDir.empty())
		fontDir = outDir / "Fonts";

	const Libraries libraries;
	TextPainter text(fontDir);
	AssetFolder out(outDir);
	WriteBoardTextures(out, text);
	WriteInterface(out, text);
	WriteSounds(out);
	std::printf("make_assets: wrote %d files into %s\n", out.FilesWritten(), outDir.string().c_str());
	return 0;
}

}  // namespace
}  // namespace quillrow::assets

int main(int argc, char** argv) {
	const std::vector<std::string_view> args(argv + 1, argv + argc);
	try {
		return quillrow::assets::Run(args);
	} catch (const std::exception& error) {
		std::fprintf(stderr, "make_assets: %s\n", error.what());
		return 1;
	}
}
