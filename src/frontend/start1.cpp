/*
 * Runs the character selection screen. Each player has a cursor on a 3 x 3 grid of slots, and the
 * screen shows the colour portrait, the name and the blinking marker for each cursor. Offline,
 * KeyDown moves the cursors through MoveCursorsFor and Refresh, and Enter stores both fighters and
 * opens Order1 or the fight. Online, each machine moves only its own cursor and sends it as a
 * pick. The timer then copies the peer's pick and updates the status lines. ResetControls must run
 * before Load, which relies on the colour portraits it sets up.
 */
#include "frontend/start1.h"

#include <utility>

#include "frontend/fight_requests.h"
#include "frontend/module1.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "net/online_session.h"
#include "platform/keys.h"

namespace talvara {
namespace vk = platform::vk;
using platform::Application;

namespace {
// Slot k sits in column k % 3 and row k / 3. Slot 5, for example, is drawn at (377, 168).
constexpr int CellX[3] = {167, 272, 377};
constexpr int CellY[3] = {64, 168, 272};
int CellLeft(int slot) {
    return CellX[slot % 3];
}
int CellTop(int slot) {
    return CellY[slot / 3];
}

// 18 point bold of the Thai face; the substitute font draws large, so its size is scaled down.
constexpr int NameFontPixels = 16;

// One player's keys on the 3 x 3 grid.
struct GridKeys {
    int Left, Right, Up, Down;
};
constexpr GridKeys Player1Keys{vk::A, vk::D, vk::W, vk::S};
constexpr GridKeys Player2Keys{vk::Left, vk::Right, vk::Up, vk::Down};

// The slot one of `keys` moves to on the whole grid, whose edges hold.
int16_t StepOnGrid(int16_t slot, int code, const GridKeys& keys) {
    // Left and Right only stop at slots 0 and 8, so Left from slot 3 gives slot 2, the end of the
    // row above.
    if (code == keys.Left && slot > 0) return slot - 1;
    if (code == keys.Right && slot < 8) return slot + 1;
    if (code == keys.Up && slot > 2) return slot - 3;
    if (code == keys.Down && slot < 6) return slot + 3;
    return slot;
}

// For example, ("2p", 1) gives "select/2p-1.bmp".
std::string MarkerName(const char* player, int frame) {
    return std::string("select/") + player + "-" + std::to_string(frame) + ".bmp";
}
}  // namespace

Start1Screen::Start1Screen()
    : platform::Screen("Start1"), Loop1(*this, 100, true, [this] {
          if (Online()) FollowOtherPlayer(), ShowOnlineLines();
          // MarkerTick runs 0, 1, 2, so the markers show frames 0, 0, 2 over and over. Frame 1 is
          // shown only by ResetControls.
          if (MarkerTick <= 1) {
              ShowMarkerFrame(0);
              ++MarkerTick;
          } else {
              MarkerTick = 0;
              ShowMarkerFrame(2);
          }
      }) {}

Start1Screen& Start1Screen::Get() {
    static Start1Screen screen;
    return screen;
}

void Start1Screen::ResetControls() {
    background_ = {&ScreenPicture("select/background.bmp"), 0, 0, true};
    // The dark rectangle behind the grid is drawn before every portrait.
    Picture5 = {160, 57, 325, 323, platform::Rgb565(64, 64, 64), true};
    for (int k = 0; k < 9; ++k) {
        const std::string code = Module1::CodeOfSlot(k);
        // The grey portraits always stay visible. A colour portrait drawn later covers the grey
        // one in a cursor's cell.
        Picture1[k] = {&ScreenPicture("select/grey-" + code + ".bmp"), CellLeft(k), CellTop(k), true};
        Picture2[k] = {&ScreenPicture("select/colour-" + code + ".bmp"), CellLeft(k), CellTop(k), false};
    }
    // The big portraits get their pictures from the cursors' colour portraits in Load and Refresh.
    Player1 = {nullptr, 48, 170, true};
    Player2 = {nullptr, 495, 167, true};
    NameP1_ = {"Play1", platform::Rgb565(255, 255, 0), "AngsanaUPC", NameFontPixels, true, 56, 268, 89, 33,
               true};
    NameP2_ = {"Play2", platform::Rgb565(0, 255, 0), "AngsanaUPC", NameFontPixels, true, 504, 268, 89, 33,
               true};
    onlinePanel_ = {130, 386, 380, 90, platform::Rgb565(24, 12, 12), false};
    auto line = [](int y, int size, bool bold, uint16_t colour) {
        return platform::Label{"", colour, "DejaVu Sans", size, bold, 130, y, 380, 21, false};
    };
    onlineWho_ = line(388, 15, true, platform::Rgb565(255, 255, 255));
    onlineHelp_ = line(409, 14, false, platform::Rgb565(255, 255, 255));
    onlineHelp_.Text = "Enter: choose your fighter  Esc: leave the session";
    onlineNews_ = line(430, 14, true, platform::Rgb565(255, 215, 64));
    onlineFigures_ = line(451, 14, false, platform::Rgb565(192, 192, 192));
    // These match Refresh for the starting cursors: slot 0 is at (167, 64), and slot 4 is at 272 +
    // 68 = 340 and 168 + 83 = 251.
    Picture3 = {nullptr, 167, 64, true};
    Picture4 = {nullptr, 340, 251, true};
    ShowMarkerFrame(1);
}

void Start1Screen::ShowMarkerFrame(int frame) {
    markerFrame_ = frame;
    Picture3.Picture = &ScreenPicture(MarkerName("1p", frame));
    Picture4.Picture = &ScreenPicture(MarkerName("2p", frame));
}

void Start1Screen::Load() {
    GameSettings& settings = Module1::Settings();
    // Every opening starts a new arcade run, with no stage cleared and no continue used.
    settings.ArcadeStage = 0;
    settings.ContinueUsed = false;
    Player1Cursor = 0;
    Player2Cursor = 4;
    onlineChosen_ = false;
    if (Online()) {
        net::SessionLink& link = net::OnlineSession::Get().Link();
        const int player = link.LocalPlayer();
        // The first pick is announced at once, before any key is pressed: player 1 on slot 0, the
        // other on slot 4, not yet chosen.
        link.SetPick({link.NextMatch(), uint8_t(player), uint8_t(player == 1 ? 0 : 4), false});
    }
    player1Before_ = Player1Cursor;
    player2Before_ = Player2Cursor;
    // The panel and its four lines show only online, where they are drawn over the help line.
    onlinePanel_.Visible = onlineWho_.Visible = onlineHelp_.Visible = onlineNews_.Visible = onlineFigures_.Visible =
        Online();
    onlineNews_.Text.clear();
    if (Online()) {
        // The last result is taken and cleared, so a fight's outcome shows on one opening only.
        onlineNews_.Text = std::exchange(net::OnlineSession::Get().LastResult, "");
        ShowOnlineLines();
    }
    NameP1_.Text = Module1::DisplayNameOfSlot(0);
    NameP2_.Text = Module1::DisplayNameOfSlot(4);
    Picture2[0].Visible = true;
    Picture2[4].Visible = true;
    Player1.Picture = Picture2[0].Picture;
    Player2.Picture = Picture2[4].Picture;
}

bool Start1Screen::Online() const {
    // Both conditions are needed. A network opponent whose session is not active counts as offline
    // play.
    return Module1::Settings().Player2Device == PlayerDevice::Network && net::OnlineSession::Get().Active();
}

// Both key sets move this machine's player's cursor, never onto the other's.
void Start1Screen::MoveOwnCursor(int code) {
    if (onlineChosen_) return;
    net::SessionLink& link = net::OnlineSession::Get().Link();
    const int player = link.LocalPlayer();
    int16_t& own = player == 1 ? Player1Cursor : Player2Cursor;
    const int16_t other = player == 1 ? Player2Cursor : Player1Cursor;
    // Each code belongs to at most one key set, so at most one of the two steps moves the cursor.
    const int16_t moved = StepOnGrid(StepOnGrid(own, code, Player1Keys), code, Player2Keys);
    // A step onto the other player's slot is dropped, and the cursor stays where it was.
    if (moved != other) own = moved;
    if (code == vk::Enter) onlineChosen_ = true;
    // The pick is sent after every key, even one that moved nothing. Once Enter has chosen, the
    // early return stops all further moves and sends.
    link.SetPick({link.NextMatch(), uint8_t(player), uint8_t(own), onlineChosen_});
}

void Start1Screen::ShowOnlineLines() {
    const net::SessionLink& link = net::OnlineSession::Get().Link();
    const std::optional<net::PickPacket> pick = link.PeerPick();
    std::string who = "you are player " + std::to_string(link.LocalPlayer());
    if (pick && pick->Chosen) who += ": the other player has chosen";
    const std::string figures = net::OnlineSession::Get().Figures();
    // The timer calls this every tick, so the application is refreshed only when a line actually
    // changes.
    if (who == onlineWho_.Text && figures == onlineFigures_.Text) return;
    onlineWho_.Text = who;
    onlineFigures_.Text = figures;
    Application::Get().Refresh();
}

void Start1Screen::FollowOtherPlayer() {
    const std::optional<net::PickPacket> pick = net::OnlineSession::Get().Link().PeerPick();
    if (!pick) return;
    // The peer's packet names the player it moves, so the cursor to update is taken from the
    // packet rather than from the local player.
    int16_t& cursor = pick->Player == 1 ? Player1Cursor : Player2Cursor;
    if (cursor == pick->Slot) return;
    cursor = pick->Slot;
    Refresh();
    Application::Get().Refresh();
}

void Start1Screen::MoveCursorsFor(int code) {
    const GameSettings& settings = Module1::Settings();
    int16_t& p1 = Player1Cursor;
    if (settings.Player2Device != PlayerDevice::Computer) {
        p1 = StepOnGrid(p1, code, Player1Keys);
        // A step onto player 2's slot, as it was before this key, is undone.
        if (p1 == player2Before_) p1 = player1Before_;
    } else {
        // Only the four fighters of the first slots can climb the arcade ladder.
        if (code == vk::A && p1 > 0) p1 -= 1;
        // Against the computer, A and D move along slots 0 to 3, W jumps from slot 3 to 0, and S
        // from 0 to 2 jumps to slot 3.
        if (code == vk::D && p1 < 3) p1 += 1;
        if (code == vk::W && p1 == 3) p1 = 0;
        if (code == vk::S && p1 < 3) p1 = 3;
    }

    int16_t& p2 = Player2Cursor;
    if (settings.Player2Device == PlayerDevice::Keyboard) {
        p2 = StepOnGrid(p2, code, Player2Keys);
        // Player 2's cursor moves here only when player 2 uses the keyboard. Otherwise it stays
        // where it is.
        if (p2 == player1Before_) p2 = player2Before_;
    }

    player1Before_ = Player1Cursor;
    player2Before_ = Player2Cursor;
}

void Start1Screen::Refresh() {
    // All colour portraits are hidden first, so only the cursors' cells stay coloured. When both
    // cursors share a slot, one portrait shows.
    for (auto& picture : Picture2) picture.Visible = false;
    NameP1_.Text = Module1::DisplayNameOfSlot(Player1Cursor);
    NameP2_.Text = Module1::DisplayNameOfSlot(Player2Cursor);
    Picture2[Player1Cursor].Visible = true;
    Picture2[Player2Cursor].Visible = true;
    Picture3.X = CellLeft(Player1Cursor);
    Picture3.Y = CellTop(Player1Cursor);
    // Player 2's tag sits in the cell's bottom-right corner.
    Picture4.X = CellLeft(Player2Cursor) + 68;
    // For slot 4 this gives (340, 251).
    Picture4.Y = CellTop(Player2Cursor) + 83;
    Player1.Picture = Picture2[Player1Cursor].Picture;
    Player2.Picture = Picture2[Player2Cursor].Picture;
}

void Start1Screen::KeyDown(int code) {
    if (Online()) {
        MoveOwnCursor(code);
        Refresh();
        // Esc leaves the session; the host starts the fight once both have chosen.
        if (code == vk::Escape) {
            net::OnlineSession::Get().End("you left the session");
            Application::Get().Close(*this);
        }
        return;
    }
    MoveCursorsFor(code);
    Refresh();
    GameSettings& settings = Module1::Settings();
    if (code == vk::Enter) {
        // The fighter codes are stored before either path is opened, since both read them from the
        // settings.
        settings.Player2Fighter = Module1::CodeOfSlot(Player2Cursor);
        settings.Player1Fighter = Module1::CodeOfSlot(Player1Cursor);
        // Against the computer, Order1 comes next. Otherwise the fight opens directly.
        if (settings.Player2Device == PlayerDevice::Computer)
            Application::Get().Open(Order1());
        else
            OpenFight();
        Application::Get().Close(*this);
    }
    // Escape closes the screen offline without storing any choice.
    if (code == vk::Escape) Application::Get().Close(*this);
}

void Start1Screen::Paint(platform::Surface& frame) {
    // Later paints cover earlier ones. The markers come last so they sit above the portraits and
    // the online panel.
    background_.Paint(frame, 0, 0);
    Picture5.Paint(frame, 0, 0);
    for (const auto& picture : Picture1) picture.Paint(frame, 0, 0);
    for (const auto& picture : Picture2) picture.Paint(frame, 0, 0);
    Player1.Paint(frame, 0, 0);
    Player2.Paint(frame, 0, 0);
    NameP1_.Paint(frame, 0, 0);
    NameP2_.Paint(frame, 0, 0);
    onlinePanel_.Paint(frame, 0, 0);
    onlineWho_.Paint(frame, 0, 0);
    onlineHelp_.Paint(frame, 0, 0);
    onlineNews_.Paint(frame, 0, 0);
    onlineFigures_.Paint(frame, 0, 0);
    Picture3.Paint(frame, 0, 0);
    Picture4.Paint(frame, 0, 0);
}

platform::Screen& Start1() {
    return Start1Screen::Get();
}

}  // namespace talvara
