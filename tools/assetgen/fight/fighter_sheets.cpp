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

// Room around a cell to draw a figure in before it is fitted into the cell: at the sides, and above
// and below.
constexpr int Margin = 60;
constexpr int Room = 16;

// Row 0 faces right as drawn; row 1 is the mirror image in the standard cell's frame, so that the
// body stands where the game's shadow and hit tests expect it.
Frame FrameFor(CellKind kind, int row) {
    Frame frame;
    frame.Mirror = row == 1;
    frame.Offset = {Margin, kind == CellKind::Tall ? 130.0 : 0.0};
    return frame;
}

struct Extent {
    int Left, Right, Top;
};
Extent ExtentOf(const Image& drawn) {
    Extent e{drawn.Width(), -1, drawn.Height()};
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x)
            if (!(drawn.At(x, y) == Rgb{})) {
                e.Left = std::min(e.Left, x);
                e.Right = std::max(e.Right, x);
                e.Top = std::min(e.Top, y);
            }
    return e;
}

// Draws a figure into a canvas with room around the cell. A pose too wide for its cell (a body
// flung back, a long cape trailing) or too tall (a fist thrown up) is drawn a little smaller,
// about the point between its feet, rather than cut by the cell's edge.
Image DrawFitted(const FighterLook& look, const Pose& pose, Frame frame, int width, int height) {
    const Skeleton bones = SkeletonOf(look.Body);
    const Joints at = Solve(pose, bones);
    frame.Pivot = {Lerp(at.FarAnkle, at.NearAnkle, 0.5).X, Floor};
    Image drawn(1, 1);
    frame.Offset.Y += Room;
    for (int attempt = 0; attempt < 4; ++attempt) {
        Canvas canvas(width + 2 * Margin, height + 2 * Room);
        PaintFigure(canvas, look, pose, frame);
        drawn = canvas.Flatten();
        const Extent e = ExtentOf(drawn);
        if (e.Right < 0) break;
        // Mirrored about the cell's middle, columns 1 to width - 3 stay inside in both rows.
        const double across = (width - 3.0) / (e.Right - e.Left + 1);
        const double pivotY = frame.Pivot.Y + frame.Offset.Y;
        const double up = (pivotY - Room - 1) / std::max(1.0, pivotY - e.Top);
        const double k = std::min(across, e.Top < Room + 1 ? up : 1.0);
        if (k >= 1) break;
        frame.Scale *= k - 0.005;
    }
    return drawn;
}

// How far to move a drawing sideways so that the whole figure (a far-flung foot, a hair tail, a
// body lying down) lies inside a cell of `width`.
int FittingShift(const Image& drawn, int width) {
    const Extent e = ExtentOf(drawn);
    if (e.Right < 0) return 0;
    if (e.Left - Margin < 1) return 1 - (e.Left - Margin);
    if (e.Right - Margin > width - 3) return width - 3 - (e.Right - Margin);
    return 0;
}

// How far to lift a drawing so that nothing reaches the cell's last row: a body lying on its
// back or a cape spread on the floor rests on the floor line, not through it.
int RestingLift(const Image& drawn, int cellHeight) {
    for (int y = drawn.Height() - 1; y >= 0; --y)
        for (int x = 0; x < drawn.Width(); ++x)
            if (!(drawn.At(x, y) == Rgb{})) return std::max(0, y - Room - (cellHeight - 2));
    return 0;
}

Image CutCell(const Image& drawn, int width, int shift, int lift) {
    Image cell(width, drawn.Height() - 2 * Room);
    for (int y = 0; y < cell.Height(); ++y)
        for (int x = 0; x < width; ++x)
            if (drawn.Inside(x + Margin - shift, y + Room + lift))
                cell.At(x, y) = drawn.At(x + Margin - shift, y + Room + lift);
    return cell;
}

void WriteSheet(const std::filesystem::path& folder, const FighterLook& look, const SheetSpec& sheet) {
    const int w = CellWidth(sheet.Kind), h = CellHeight(sheet.Kind);
    const Skeleton bones = SkeletonOf(look.Body);
    Image image(w * sheet.Cells, h * 2);
    for (int cell = 0; cell < sheet.Cells; ++cell) {
        const Pose pose = sheet.PoseOf(bones, look, cell);
        int shift = 0;
        for (int row = 0; row < 2; ++row) {
            const Image drawn = DrawFitted(look, pose, FrameFor(sheet.Kind, row), w, h);
            // Row 1 mirrors row 0's move, so both players' figures stand alike; only a wide cell,
            // whose spare width lies on one side, fits each row on its own.
            if (row == 0 || sheet.Kind == CellKind::Wide)
                shift = FittingShift(drawn, w);
            else
                shift = -shift;
            image.Paste(CutCell(drawn, w, shift, RestingLift(drawn, h)), cell * w, row * h);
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
