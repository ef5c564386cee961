#include "fight/fighter_sheets.h"

#include <algorithm>
#include <array>
#include <cstdlib>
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
    // Hair and cloth trail the body's move from the cell before (from the stance into cell 0),
    // a cell behind it: a body thrown forward leaves them streaming back, one snapped back throws
    // them forward.
    bool Trails = false;
};

constexpr std::array<SheetSpec, 16> Sheets = {{
    {"-stand.bmp", CellKind::Standard, 4, StandCell},
    {"-walk.bmp", CellKind::Standard, 10, WalkCell},
    {"-sit.bmp", CellKind::Standard, 2, CrouchCell},
    {"-jump.bmp", CellKind::Tall, 10, JumpCell},
    {"-kjump.bmp", CellKind::Standard, 6, JumpKickCell, true},
    {"-sp.bmp", CellKind::Standard, 10, SpecialCell, true},
    {"-pstand.bmp", CellKind::Standard, 2, PunchCell, true},
    {"-kstand.bmp", CellKind::Standard, 3, KickCell, true},
    {"-ksit.bmp", CellKind::Standard, 3, CrouchKickCell, true},
    {"-psit.bmp", CellKind::Standard, 2, CrouchPunchCell, true},
    {"-apunch.bmp", CellKind::Standard, 6, KnockDownCell, true},
    {"-punch.bmp", CellKind::Standard, 2, HitCell, true},
    {"-winner.bmp", CellKind::Standard, 2, WinnerCell},
    {"-loss.bmp", CellKind::Wide, 7, KnockedOutCell, true},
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
constexpr int Margin = 90;
constexpr int Room = 16;

// Row 0 faces right as drawn, moved `across`; row 1 is the mirror image in the standard cell's
// frame, so that the body stands where the game's shadow and hit tests expect it.
Frame FrameFor(CellKind kind, int row, double across, double scale = 1) {
    Frame frame;
    frame.Scale = scale;
    frame.Mirror = row == 1;
    frame.Offset = {Margin + (row == 1 ? -across : across), kind == CellKind::Tall ? 130.0 : 0.0};
    return frame;
}

// The fight puts the two cells' left edges 10 px apart when a walk stops, so where a standing
// figure's front lies decides whether two bodies meet or sink into each other. Two fronts at 73
// leave the bodies clear at that distance. A punch lands below a distance of 25 and a kick below
// 30: their tips reach about that much past the front, through the opponent's guard, so the blow
// meets the body at the distances it lands from, and the body behind a straight arm or leg stays
// inside its cell.
constexpr double StandingFront = 73;
constexpr double PunchTip = StandingFront + 26, KickTip = StandingFront + 27;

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
Image DrawFitted(const FighterLook& look, const Skeleton& bones, const Pose& pose, Frame frame, int width,
                 int height) {
    const Joints at = Solve(pose, bones);
    frame.Pivot = Lerp(at.FarAnkle, at.NearAnkle, 0.5);
    Image drawn(1, 1);
    frame.Offset.Y += Room;
    for (int attempt = 0; attempt < 4; ++attempt) {
        Canvas canvas(width + 2 * Margin, height + 2 * Room);
        PaintFigure(canvas, look, bones, pose, frame);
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

// One fighter's figure as every sheet places it: its bones with the strikes' reach, and how far
// the drawing moves across so that its stance's front stands where the fight needs it.
struct Placement {
    Skeleton Bones;
    double Across = 0;
    double Scale = 1;
};

// Where a cell drawn in row 0 puts its ink, in the cell's columns, once fitted as the sheet fits it.
struct Span {
    double Back, Front;
};
Span SpanOf(const FighterLook& look, const Placement& at, const Pose& pose) {
    const Image drawn = DrawFitted(look, at.Bones, pose, FrameFor(CellKind::Standard, 0, at.Across, at.Scale), 140, 190);
    const Extent e = ExtentOf(drawn);
    const int shift = FittingShift(drawn, 140);
    return {e.Left - Margin + shift + 0.0, e.Right - Margin + shift + 0.0};
}

// The stand's and the walk's ink together.
Span StandingSpan(const FighterLook& look, const Placement& at) {
    Span all{1e9, -1e9};
    auto take = [&](const Pose& pose) {
        const Span s = SpanOf(look, at, pose);
        all = {std::min(all.Back, s.Back), std::max(all.Front, s.Front)};
    };
    for (int cell = 0; cell < 4; ++cell) take(StandCell(at.Bones, look, cell));
    for (int cell = 0; cell < 10; ++cell) take(WalkCell(at.Bones, look, cell));
    return all;
}

Placement PlaceFighter(const FighterLook& look) {
    Placement at{SkeletonOf(look.Body)};
    // Narrow a stance too broad to fit between the cell's back edge and the front, then move the
    // figure so that its front stands there.
    for (int round = 0; round < 3; ++round) {
        const Span span = StandingSpan(look, at);
        const double room = StandingFront - 3, width = span.Front - span.Back;
        if (width > room) at.Bones.StanceWidth *= std::max(0.4, 1 - (width - room) / (width * 0.5));
    }
    // A figure still too broad (a cape, an arm held out behind) is drawn a little smaller.
    const Span narrowed = StandingSpan(look, at);
    at.Scale = std::min(1.0, (StandingFront - 3) / (narrowed.Front - narrowed.Back));
    at.Across = StandingFront - StandingSpan(look, at).Front;
    // The poses aim a strike at an edge in their own frame; the drawing's outline and the fitting
    // shift where its ink ends, so each edge is corrected by what a drawing shows.
    at.Bones.PunchEdge = PunchTip - at.Across;
    at.Bones.KickEdge = KickTip - at.Across;
    // The streaks are left out: where the fist or foot ends is what counts, and a streak swung
    // out past it would otherwise pull the blow back.
    auto bare = [](Pose pose) {
        pose.SmearWidth = 0;
        return pose;
    };
    for (int round = 0; round < 3; ++round) {
        at.Bones.PunchEdge += PunchTip - SpanOf(look, at, bare(PunchCell(at.Bones, look, 1))).Front;
        at.Bones.KickEdge += KickTip - SpanOf(look, at, bare(KickCell(at.Bones, look, 2))).Front;
    }
    return at;
}

// How far the head moved across since the cell before, as hair and cloth lag a cell behind it.
double TrailingSway(const Skeleton& bones, const FighterLook& look, const SheetSpec& sheet, int cell,
                    const Pose& pose) {
    const Pose before = cell == 0 ? StandCell(bones, look, 0) : sheet.PoseOf(bones, look, cell - 1);
    const double moved = Solve(pose, bones).Head.X - Solve(before, bones).Head.X;
    constexpr double FullSwing = 10;  // pixels the head moves for hair to stream out fully
    return std::clamp(pose.Sway * 0.4 + moved / FullSwing, -1.0, 1.0);
}

void WriteSheet(const std::filesystem::path& folder, const FighterLook& look, const Placement& at,
                const SheetSpec& sheet) {
    const int w = CellWidth(sheet.Kind), h = CellHeight(sheet.Kind);
    const Skeleton& bones = at.Bones;
    Image image(w * sheet.Cells, h * 2);
    // The two hit reactions follow each other in a stagger: one move for both keeps the burst,
    // painted at the same place in both poses, from jumping between them.
    const bool oneShift = std::string(sheet.Suffix) == "-punch.bmp";
    int sheetShift = 0;
    if (oneShift)
        for (int cell = 0; cell < sheet.Cells; ++cell) {
            const Image drawn = DrawFitted(look, bones, sheet.PoseOf(bones, look, cell),
                                           FrameFor(sheet.Kind, 0, at.Across, at.Scale), w, h);
            const int fit = FittingShift(drawn, w);
            if (std::abs(fit) > std::abs(sheetShift)) sheetShift = fit;
        }
    for (int cell = 0; cell < sheet.Cells; ++cell) {
        Pose pose = sheet.PoseOf(bones, look, cell);
        if (sheet.Trails) pose.Sway = TrailingSway(bones, look, sheet, cell, pose);
        int shift = 0;
        for (int row = 0; row < 2; ++row) {
            const Image drawn = DrawFitted(look, bones, pose, FrameFor(sheet.Kind, row, at.Across, at.Scale), w, h);
            // Row 1 mirrors row 0's move, so both players' figures stand alike; only a wide cell,
            // whose spare width lies on one side, fits each row on its own.
            if (oneShift)
                shift = row == 0 ? sheetShift : -sheetShift;
            else if (row == 0 || sheet.Kind == CellKind::Wide)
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
    const Placement at = PlaceFighter(look);
    for (const SheetSpec& sheet : Sheets) WriteSheet(folder, look, at, sheet);
    const Image shot = PaintProjectile(look);
    Image both(100, 60);
    both.Paste(shot, 0, 0);
    both.Paste(shot.Mirrored(), 0, 30);
    WriteBmp(both, (folder / (std::string(look.Code) + "-sp1.bmp")).string());
    WriteBmp(PaintNamePlate(look, displayName), (folder / (std::string(look.Code) + "-name.bmp")).string());
}

}  // namespace assetgen::fight
