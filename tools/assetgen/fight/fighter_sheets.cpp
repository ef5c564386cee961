#include "fight/fighter_sheets.h"

#include <algorithm>
#include <array>
#include <string>

#include "fight/figure_painter.h"
#include "fight/name_plate.h"
#include "fight/poses.h"
#include "fight/projectile_painter.h"

namespace assetgen::fight {
namespace {
enum class CellKind { Standard, Tall, Wide };

struct SheetSpec {
    const char* Suffix;
    CellKind Kind;
    int Cells;
    PoseOfCell PoseOf;
};

constexpr std::array<SheetSpec, 16> Sheets = {{
    {"-stand.bmp", CellKind::Standard, 4, StandCell},
    {"-walk.bmp", CellKind::Standard, 10, WalkCell},
    {"-sit.bmp", CellKind::Standard, 2, CrouchCell},
    {"-jump.bmp", CellKind::Tall, 10, JumpCell},
    {"-kjump.bmp", CellKind::Standard, 6, JumpKickCell},
    {"-sp.bmp", CellKind::Standard, 10, SpecialCell},
    {"-pstand.bmp", CellKind::Standard, 2, PunchCell},
    {"-kstand.bmp", CellKind::Standard, 3, KickCell},
    {"-ksit.bmp", CellKind::Standard, 3, CrouchKickCell},
    {"-psit.bmp", CellKind::Standard, 2, CrouchPunchCell},
    {"-apunch.bmp", CellKind::Standard, 6, KnockDownCell},
    {"-punch.bmp", CellKind::Standard, 2, HitCell},
    {"-winner.bmp", CellKind::Standard, 2, WinnerCell},
    {"-loss.bmp", CellKind::Wide, 7, KnockedOutCell},
    {"-block.bmp", CellKind::Standard, 1, GuardCell},
    {"-tloss.bmp", CellKind::Standard, 1, TimeLossCell},
}};

constexpr int CellWidth(CellKind k) {
    return k == CellKind::Wide ? 180 : 140;
}
constexpr int CellHeight(CellKind k) {
    return k == CellKind::Tall ? 320 : 190;
}

// The rightmost point a pose reaches, to keep a figure turned to face left inside a wide cell.
double RightmostOf(const Pose& pose, const Skeleton& s) {
    const Joints j = Solve(pose, s);
    double right = j.Head.X + s.HeadRx * 1.6;
    for (Vec2 p :
         {j.FarToe, j.NearToe, j.FarAnkle, j.NearAnkle, j.FarKnee, j.NearKnee, j.FarWrist, j.NearWrist})
        right = std::max(right, p.X + 8);
    return right;
}

// Row 0 faces right as drawn; row 1 is the mirror image in the standard cell's frame, so that the
// body stands where the game's shadow and hit tests expect it. A wide cell's extra width lies to
// the right, so a figure that falls back to the right there is moved just far enough to stay inside.
Frame FrameFor(CellKind kind, int row, const Pose& pose, const Skeleton& s) {
    Frame frame;
    frame.Mirror = row == 1;
    frame.Offset = {0, kind == CellKind::Tall ? 130.0 : 0.0};
    if (kind == CellKind::Wide && row == 1)
        frame.Offset.X = std::clamp(RightmostOf(pose, s) - 139, 0.0, 40.0);
    return frame;
}

void WriteSheet(const std::filesystem::path& folder, const FighterLook& look, const SheetSpec& sheet) {
    const int w = CellWidth(sheet.Kind), h = CellHeight(sheet.Kind);
    const Skeleton bones = SkeletonOf(look.Body);
    Image image(w * sheet.Cells, h * 2);
    for (int cell = 0; cell < sheet.Cells; ++cell) {
        const Pose pose = sheet.PoseOf(bones, look, cell);
        for (int row = 0; row < 2; ++row) {
            Canvas canvas(w, h);
            PaintFigure(canvas, look, pose, FrameFor(sheet.Kind, row, pose, bones));
            image.Paste(canvas.Flatten(), cell * w, row * h);
        }
    }
    WriteBmp(image, (folder / (std::string(look.Code) + sheet.Suffix)).string());
}
}  // namespace

void WriteFighterSheets(const std::filesystem::path& programDir, const FighterLook& look,
                        const char* displayName) {
    const std::filesystem::path folder = programDir / look.Code;
    std::filesystem::create_directories(folder);
    for (const SheetSpec& sheet : Sheets) WriteSheet(folder, look, sheet);
    const Image shot = PaintProjectile(look);
    Image both(100, 60);
    both.Paste(shot, 0, 0);
    both.Paste(shot.Mirrored(), 0, 30);
    WriteBmp(both, (folder / (std::string(look.Code) + "-sp1.bmp")).string());
    WriteBmp(PaintNamePlate(look, displayName), (folder / (std::string(look.Code) + "-name.bmp")).string());
}

}  // namespace assetgen::fight
