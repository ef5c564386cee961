/*
 * Draws the fight through a back buffer. IniciaDirectDraw creates the buffer, LoadBitmapSurface
 * keeps each loaded picture with the player who owns it, BltFast queues copies in a draw list, and
 * Flip draws that queue into the back buffer and presents it. ShowOverFrame presents a copy of the
 * back buffer with one picture on top and leaves the buffer as it was. Release drops everything,
 * so IniciaDirectDraw has to run again before the next Flip.
 */
#include "media/fight_display.h"

#include <filesystem>

#include "platform/bmp_reader.h"
#include "platform/error_report.h"
#include "platform/faults.h"
#include "platform/forms.h"
#include "platform/trace.h"

namespace talvara {
using platform::Application;
using platform::Rect;
using platform::Surface;
using platform::Trace;

void FightDisplay::IniciaDirectDraw() {
    // When the "display" fault is set, the set-up throws before anything is created.
    if (platform::Faults::Get().Has("display"))
        throw platform::ErrorReport("cannot take the display for the fight");
    backBuffer_.emplace(platform::ScreenWidth, platform::ScreenHeight, "back buffer");
    // BltFast skips what the last frame drew, so the list's memory of earlier frames is dropped
    // along with any earlier back buffer.
    drawList_.Forget();
}

const Surface* FightDisplay::LoadBitmapSurface(const std::string& PicturePath, int owner, int progress) {
    Surface picture = platform::LoadBmpFile(PicturePath);
    picture.PrepareColourKey();
    const std::string file = std::filesystem::path(PicturePath).filename().string();
    Trace& trace = Trace::Get();
    if (trace.Enabled())
        trace.Write(trace.Event("load")
                        .Str("file", file)
                        .Int("width", picture.Width())
                        .Int("height", picture.Height())
                        .Int("progress", progress));
    // Each picture sits behind its own unique_ptr, so the returned address stays valid as the
    // vector grows, until Release clears it.
    surfaces_.push_back(std::make_unique<Loaded>(Loaded{std::move(picture), owner}));
    return &surfaces_.back()->Picture;
}

int FightDisplay::OwnerOf(const Surface& surface) const {
    // Surfaces are matched by address, so a surface not loaded here, such as a copy, reports owner
    // 0.
    for (const auto& loaded : surfaces_)
        if (&loaded->Picture == &surface) return loaded->Owner;
    return 0;
}

bool FightDisplay::BltFast(int x, int y, const Surface& source, Rect src) {
    Trace& trace = Trace::Get();
    if (trace.BlitsEnabled()) {
        // The rectangle strings are built only when blit tracing is on, because BltFast runs for
        // every copy in every frame.
        const std::string rect = "[" + std::to_string(src.Left) + "," + std::to_string(src.Top) + "," +
                                 std::to_string(src.Right) + "," + std::to_string(src.Bottom) + "]";
        trace.Write(trace.Event("blit")
                        .Str("file", std::filesystem::path(source.Name()).filename().string())
                        .Int("owner", OwnerOf(source))
                        .Raw("src", rect)
                        .Raw("at", "[" + std::to_string(x) + "," + std::to_string(y) + "]"));
    }
    return drawList_.Add(x, y, source, src);
}

void FightDisplay::Flip() {
    // This records whether anything was queued since the last flip, and it is taken before the
    // list is drawn.
    const bool newPass = !drawList_.Empty();
    drawList_.DrawInto(*backBuffer_);
    Application& app = Application::Get();
    app.SetFightOnScreen(true);
    app.GetBackend().PresentFlip(*backBuffer_, {drawList_.ChangedRows(), newPass});
}

void FightDisplay::ShowOverFrame(const Surface& source, Rect src, int x, int y) {
    // Nothing is drawn between the flip and the pause, so the back buffer still holds that frame.
    Surface shown = *backBuffer_;
    // The picture goes on the copy, so the next Flip still starts from the unchanged back buffer.
    shown.BltFast(x, y, source, src);
    Application::Get().GetBackend().Present(shown, platform::PresentKind::Refresh);
}

void FightDisplay::Release() {
    Application::Get().SetFightOnScreen(false);
    // A fresh draw list means nothing of the released frames counts as already drawn.
    drawList_ = platform::DrawList(platform::ScreenWidth, platform::ScreenHeight);
    backBuffer_.reset();
    surfaces_.clear();
}

}  // namespace talvara
