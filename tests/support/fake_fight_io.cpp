/*
 * Test doubles for the fighters' frame code. FakeFightIo stands in for the presenter: it checks
 * each sheet draw against a fake surface of the picture's real size and records draws and sound
 * effects with the frame they happened in. The fake surfaces are built lazily, one per player and
 * sheet, named by SheetOf and kept for the life of the process. FighterBench owns a fight and a
 * FakeFightIo and steps frames in the fight loop's order, bumping CurrentFrame first so each
 * recorded call carries the frame that made it.
 */
#include "support/fake_fight_io.h"

#include <map>
#include <stdexcept>

#include "fighters/advance_fighter.h"

namespace talvara::testing {

namespace {
const platform::Surface& FakeSheet(int player, Sheet sheet);
}  // namespace

void FakeFightIo::DrawSheet(int player, Sheet sheet, platform::Rect src, int x, int y) {
    const platform::Surface& surface = FakeSheet(player, sheet);
    // A cell must be a non-empty rectangle inside its sheet: Left 420 to Right 560 fits the
    // 560-wide stand sheet, but Right 561 throws.
    const bool insideSheet = src.Left >= 0 && src.Top >= 0 && src.Right <= surface.Width() &&
                             src.Bottom <= surface.Height() && src.Left < src.Right && src.Top < src.Bottom;
    // The whole cell must land on the 640 x 480 screen: a 140-wide cell fits at x 500, ending at
    // 640, but throws at x 501.
    const bool onScreen = x >= 0 && y >= 0 && x + src.Width() <= 640 && y + src.Height() <= 480;
    if (!insideSheet || !onScreen)
        throw std::runtime_error("draw of " + surface.Name() + " cell at " + std::to_string(src.Left) + "," +
                                 std::to_string(src.Top) + " to (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ") fails");
    Draws.push_back({surface.Name(), src, x, y, CurrentFrame});
}

std::vector<DrawCall> FakeFightIo::DrawsOf(const std::string& sheet) const {
    std::vector<DrawCall> out;
    for (const DrawCall& d : Draws)
        if (d.Sheet == sheet) out.push_back(d);
    return out;
}

int FakeFightIo::CountEffects(int player, const std::string& file) const {
    int n = 0;
    // Each matching record adds one, because the bool converts to 0 or 1.
    for (const EffectCall& e : Effects) n += e.Player == player && e.File == file;
    return n;
}

void FakeFightIo::Clear() {
    Draws.clear();
    Effects.clear();
}

// Letters may come in any order or repeat, and an empty string gives no held flags; any other
// letter throws std::logic_error.
ControlFlags Held(const std::string& letters) {
    ControlFlags f;
    for (char c : letters) {
        switch (c) {
            case 'L':
                f.Left = true;
                break;
            case 'R':
                f.Right = true;
                break;
            case 'U':
                f.Up = true;
                break;
            case 'D':
                f.Down = true;
                break;
            case 'P':
                f.Punch = true;
                break;
            case 'K':
                f.Kick = true;
                break;
            default:
                throw std::logic_error(std::string("no flag ") + c);
        }
    }
    return f;
}

namespace {
struct SheetSize {
    const char* Name;
    int Width, Height;
};

// Cell width times cells, two rows of cells: the layout of the game's pictures.
constexpr SheetSize Sizes[] = {
    {"pstand", 280, 380}, {"walk", 1400, 380},  {"stand", 560, 380},  {"kstand", 420, 380},
    {"sit", 280, 380},    {"ksit", 420, 380},   {"jump", 1400, 640},  {"psit", 280, 380},
    {"kjump", 840, 380},  {"jump2", 1400, 640}, {"sp", 1400, 380},    {"sp1", 100, 60},
    {"apunch", 840, 380}, {"punch", 280, 380},  {"winner", 280, 380}, {"loss", 1260, 380},
    {"block", 140, 380},  {"name", 152, 88},    {"tloss", 140, 380},
};

// In the order of Sheet.
static_assert(std::size(Sizes) == SheetCount);

const platform::Surface& FakeSheet(int player, Sheet sheet) {
    // Shared by every FighterBench and test, so each sheet is built once and later draws reuse it.
    static std::map<std::string, std::unique_ptr<platform::Surface>> sheets;
    const SheetSize& size = Sizes[int(sheet)];
    const std::string key = SheetOf(player, size.Name);
    auto& slot = sheets[key];
    if (!slot) slot = std::make_unique<platform::Surface>(size.Width, size.Height, key);
    return *slot;
}
}  // namespace

FighterBench::FighterBench() {
    Fight.ResetFighters();
}

void FighterBench::Frame() {
    // The loop brings StageScroll back into range at the head of every frame.
    if (Fight.StageScroll > 160) Fight.StageScroll = 160;
    if (Fight.StageScroll < 0) Fight.StageScroll = 0;
    ++Io.CurrentFrame;
    Player2HeadOfFramePose(Fight, Io);
    AdvanceFighter1(Fight, Io);
    AdvanceFighter2(Fight, Io);
    Fight.Player1.IdlePose = true;
}

void FighterBench::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

Fighter& Player(FightState& fight, int player) {
    return player == 1 ? fight.Player1 : fight.Player2;
}

ControlFlags& FlagsOf(FightState& fight, int player) {
    return player == 1 ? fight.Player1Flags : fight.Player2Flags;
}

std::string SheetOf(int player, const std::string& name) {
    return "p" + std::to_string(player) + "-" + name;
}

}  // namespace talvara::testing
