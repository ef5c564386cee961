#pragma once
#include "common/fighter_looks.h"
#include "common/sdf_canvas.h"
#include "fight/figure_frame.h"
#include "fight/skeleton.h"

namespace assetgen::fight {

// The flat colours of a blow's burst and of a strike's motion streak, which no shaded figure hits
// exactly, so that the art's measures can find them.
constexpr Rgb SparkCore{255, 248, 200}, SparkRim{255, 176, 40}, SmearColour{226, 236, 255};
// The streak's rim, so that it stands out from a pale sky.
constexpr Rgb SmearEdge{140, 160, 214};

// Draws one fighter in a pose: body, costume, head and hair, and the energy of a special attack.
void PaintFigure(Canvas& canvas, const FighterLook& look, const Skeleton& bones, const Pose& pose,
                 const Frame& frame);

// A figure's paint: cel-shaded in the three tones of the portraits.
Paint Lit(Rgb c, double gloss = 0.12);

// What the painters of a figure's parts share.
struct FigureContext {
    Canvas& Target;
    const FighterLook& Look;
    const Skeleton& Bones;
    const Pose& Body;
    const Joints& At;
    const Frame& Place;
    double OutlineWidth;
};
// Draws a body part as FillPart does, with a band of each piece's own shade along its side away
// from the light: every form is turned the same way, and the figure keeps a dark edge on any stage.
// A thin back light lies along that side's very edge, inside the outline.
void FillShaded(Canvas& canvas, const std::vector<Piece>& pieces, Rgb outline, double outlineWidth);
// As FillShaded with the back light but no shade band: for a face, whose features need the skin,
// and for hands and hair.
void FillRimmed(Canvas& canvas, const std::vector<Piece>& pieces, Rgb outline, double outlineWidth);

void PaintHead(const FigureContext& f);
void PaintHairBehind(const FigureContext& f);  // long hair and tails hanging behind the body
void PaintEnergy(const FigureContext& f);
void PaintSmear(const FigureContext& f);  // the motion streak behind a striking hand or foot

}  // namespace assetgen::fight
