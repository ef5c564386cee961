#pragma once
#include <array>
#include <cstdint>

#include "platform/forms.h"

namespace talvara {

// The character selection: a 3 x 3 grid of the roster with a cursor for each player.
class Start1Screen : public platform::Screen {
public:
    Start1Screen();
    static Start1Screen& Get();

    void ResetControls() override;
    void Load() override;
    void KeyDown(int code) override;
    void Paint(platform::Surface& frame) override;

    int16_t Player1Cursor = 0, Player2Cursor = 4;
    int16_t MarkerTick = 0;  // kept from one opening to the next
    platform::Timer Loop1;

    const platform::Label& NameP1() const { return NameP1_; }
    const platform::Label& NameP2() const { return NameP2_; }
    const platform::Label& OnlineWho() const { return onlineWho_; }
    bool ColourPortraitShown(int slot) const { return Picture2[slot].Visible; }
    // The blink frame (0 dark, 1 normal, 2 bright) that both markers show.
    int MarkerFrame() const { return markerFrame_; }
    // Online, each machine moves its own player's cursor; Enter chooses it.
    bool OnlineChosen() const { return onlineChosen_; }

private:
    void MoveCursorsFor(int code);
    void Refresh();
    void ShowMarkerFrame(int frame);
    bool Online() const;
    void MoveOwnCursor(int code);
    void FollowOtherPlayer();
    // Online: who this machine plays, whether the other player has chosen, how the last fight ended.
    void ShowOnlineLines();
    void TraceOnlineLines(const std::string& who, bool otherChosen);

    int16_t player1Before_ = 0, player2Before_ = 4;  // the slots before the key being handled
    int markerFrame_ = 1;
    bool onlineChosen_ = false;

    platform::PictureBox background_;
    platform::FilledRect Picture5;
    std::array<platform::PictureBox, 9> Picture1, Picture2;
    platform::PictureBox Player1, Player2;
    platform::Label NameP1_, NameP2_;
    // Online, over the help line of the offline selection.
    platform::FilledRect onlinePanel_;
    platform::Label onlineWho_, onlineHelp_, onlineNews_, onlineFigures_;
    platform::PictureBox Picture3, Picture4;  // the markers; their pictures are the blink frames
};

}  // namespace talvara
