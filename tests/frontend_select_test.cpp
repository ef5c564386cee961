/*
 * Checks the fighter selection screen: how keys move the two players' cursors over nine slots,
 * what Enter and Escape write into the shared settings, which screen follows, and how the blinking
 * markers are timed. OpenSelection sets Player2Device before opening because the screen behaves
 * differently for each device. Against Computer only player 1's cursor moves; on Keyboard both
 * cursors move. Cases close and reopen the screen each time, and opening resets the cursors,
 * ArcadeStage and ContinueUsed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/start1.h"
#include "frontend_harness.h"

namespace talvara::testing {
namespace {
namespace vk = platform::vk;

class SelectTest : public ScreensHarness {
protected:
    Start1Screen& select = Start1Screen::Get();

    // The device must be stored before Open, because opening loads the screen and its behaviour
    // depends on that device.
    void OpenSelection(const char* player2Device) {
        Module1::Settings().Player2Device = *ParseDevice(player2Device);
        app_.Open(select);
    }
};

// The expected slots of player 1 and player 2 after the keys; a fresh opening starts them at 0 and
// 4.
struct CursorCase {
    std::vector<int> keys;
    int16_t player1, player2;
};

// Joins the numeric key codes, each followed by a space, to label failure messages.
std::string Describe(const std::vector<int>& keys) {
    std::string text;
    for (int key : keys) text += std::to_string(key) + " ";
    return text;
}

// Slots 0 to 8 run in rows of three; W, A, S and D move player 1 and the arrows move player 2.
// Traced: three Ds go 0, 1, 2, 3, running on to the next row, and a fourth D would reach 4, where
// player 2 stands, so it stays on 3. Right, S, D moves player 2 to 5, player 1 down to 3, then D
// takes the freed 4.
TEST_F(SelectTest, TwoPlayerCursorsStopAtTheEdgesRunOnAcrossRowsAndNeverMeet) {
    const CursorCase cases[] = {
        {{}, 0, 4},
        {{vk::A}, 0, 4},
        {{vk::W}, 0, 4},
        {{vk::D, vk::D}, 2, 4},
        {{vk::D, vk::D, vk::D}, 3, 4},         // from the end of a row to the start of the next
        {{vk::D, vk::D, vk::D, vk::A}, 2, 4},  // and back
        {{vk::D, vk::D, vk::D, vk::D}, 3, 4},  // player 2 stands on slot 4
        {{vk::D, vk::W}, 1, 4},
        {{vk::S, vk::S}, 6, 4},
        {{vk::S, vk::S, vk::S}, 6, 4},
        {{vk::S, vk::S, vk::D, vk::S}, 7, 4},
        {{vk::S, vk::S, vk::D, vk::D, vk::W}, 5, 4},
        {{vk::Left, vk::Left, vk::Left, vk::Left}, 0, 1},  // slot 0 is player 1's
        {{vk::Right, vk::Right, vk::Right, vk::Right, vk::Right}, 0, 8},
        {{vk::Up, vk::Up}, 0, 1},
        {{vk::Down, vk::Down}, 0, 7},
        {{vk::S, vk::Left}, 3, 4},
        {{vk::D, vk::Up}, 1, 4},
        {{vk::Right, vk::S, vk::D}, 4, 5},  // slot 4 is free once player 2 has left it
        {{vk::Tab, vk::Space, vk::P}, 0, 4},
    };
    // Every case reopens the screen, so the cursors start again from 0 and 4.
    for (const CursorCase& c : cases) {
        OpenSelection("Keyboard");
        for (int key : c.keys) Press(key);
        EXPECT_EQ(select.Player1Cursor, c.player1) << Describe(c.keys);
        EXPECT_EQ(select.Player2Cursor, c.player2) << Describe(c.keys);
        app_.Close(select);
    }
}

// Against the computer, player 1 keeps within slots 0 to 3: S from 0, 1 or 2 lands on 3, W from 3
// returns to 0, and D stops at 3. Arrows move nothing and player 2 stays on 4, so its name never
// changes.
TEST_F(SelectTest, OnePlayerCursorStaysOnTheFirstFourSlots) {
    const CursorCase cases[] = {
        {{vk::S}, 3, 4},
        {{vk::D, vk::S}, 3, 4},
        {{vk::D, vk::D, vk::S}, 3, 4},
        {{vk::S, vk::W}, 0, 4},
        {{vk::D, vk::D, vk::S, vk::W}, 0, 4},
        {{vk::S, vk::D}, 3, 4},
        {{vk::S, vk::A}, 2, 4},
        {{vk::S, vk::S}, 3, 4},
        {{vk::D, vk::D, vk::D}, 3, 4},
        {{vk::D, vk::D, vk::D, vk::D}, 3, 4},
        {{vk::A}, 0, 4},
        {{vk::W}, 0, 4},
        {{vk::Left, vk::Right, vk::Up, vk::Down, vk::Down}, 0, 4},
    };
    for (const CursorCase& c : cases) {
        OpenSelection("Computer");
        for (int key : c.keys) Press(key);
        EXPECT_EQ(select.Player1Cursor, c.player1) << Describe(c.keys);
        EXPECT_EQ(select.Player2Cursor, c.player2) << Describe(c.keys);
        EXPECT_EQ(select.NameP2().Text, "Lurieth");
        app_.Close(select);
    }
}

// Two Ss put player 1 on 6 and Right puts player 2 on 5; exactly those two slots show colour
// portraits, and both names change with them.
TEST_F(SelectTest, NamesAndColourPortraitsFollowTheCursors) {
    OpenSelection("Keyboard");
    EXPECT_EQ(select.NameP1().Text, "Velodar");
    EXPECT_EQ(select.NameP2().Text, "Lurieth");
    Press(vk::S);
    Press(vk::S);
    Press(vk::Right);
    EXPECT_EQ(select.NameP1().Text, "Zorrath");
    EXPECT_EQ(select.NameP2().Text, "Fenmoth");
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(select.ColourPortraitShown(slot), slot == 6 || slot == 5) << slot;
    EXPECT_EQ(select.NameP1().Colour, platform::Rgb565(255, 255, 0));
    EXPECT_EQ(select.NameP2().Colour, platform::Rgb565(0, 255, 0));
    EXPECT_EQ(select.NameP1().Font, "AngsanaUPC");
    EXPECT_TRUE(select.NameP1().Bold);
}

// The first visit leaves the cursors on 1 and 7. After reopening, D gives 1 rather than 2 and Left
// gives 3 rather than 6, so the cursors restart from 0 and 4 along with the stage and the continue
// flag.
TEST_F(SelectTest, LoadRestartsTheRunAndTheCursors) {
    GameSettings& settings = Module1::Settings();
    OpenSelection("Keyboard");
    Press(vk::D);
    Press(vk::Down);
    app_.Close(select);

    settings.ArcadeStage = 4;
    settings.ContinueUsed = true;
    OpenSelection("Keyboard");
    EXPECT_EQ(settings.ArcadeStage, 0);
    EXPECT_FALSE(settings.ContinueUsed);
    // The first key moves from the load's slots, not from those of the earlier visit.
    Press(vk::D);
    EXPECT_EQ(select.Player1Cursor, 1);
    Press(vk::Left);
    EXPECT_EQ(select.Player2Cursor, 3);
}

// Two Ds put player 1 on slot 2; Enter stores that fighter and the first opponent, sets the stage
// to 1 and hands over to Order1.
TEST_F(SelectTest, EnterInOnePlayerModeStoresTheFirstOpponentAndOpensTheInterlude) {
    GameSettings& settings = Module1::Settings();
    settings.Player1Fighter = "x";
    OpenSelection("Computer");
    Press(vk::D);
    Press(vk::D);
    Press(vk::Enter);
    EXPECT_EQ(settings.Player1Fighter, "s");
    EXPECT_EQ(settings.Player2Fighter, "m");
    EXPECT_FALSE(select.IsOpen());
    EXPECT_EQ(TopName(), "Order1");
    EXPECT_EQ(settings.ArcadeStage, 1);
}

// Player 1 ends on 8 after S, S, D, D; player 2 goes Left to 3, then Up to 0, which is free once
// player 1 has left it. Enter stores both fighters and opens Form1 with the stage still 0.
TEST_F(SelectTest, EnterInTwoPlayerModeOpensTheFightWithBothChoices) {
    GameSettings& settings = Module1::Settings();
    OpenSelection("Keyboard");
    for (int key : {vk::S, vk::S, vk::D, vk::D, vk::Left, vk::Up}) Press(key);
    Press(vk::Enter);
    EXPECT_EQ(settings.Player1Fighter, "t");
    EXPECT_EQ(settings.Player2Fighter, "n");
    EXPECT_EQ(TopName(), "Form1");
    EXPECT_FALSE(select.IsOpen());
    EXPECT_EQ(settings.ArcadeStage, 0);
}

// The menu is opened first so that Escape has a screen to return to; moving a cursor alone writes
// no fighter.
TEST_F(SelectTest, EscLeavesTheChoicesAsTheyWere) {
    GameSettings& settings = Module1::Settings();
    settings.Player1Fighter = "g";
    settings.Player2Fighter = "u";
    OpenMenu();
    OpenSelection("Keyboard");
    Press(vk::D);
    Press(vk::Escape);
    EXPECT_FALSE(select.IsOpen());
    EXPECT_EQ(TopName(), "Menu1");
    EXPECT_EQ(settings.Player1Fighter, "g");
    EXPECT_EQ(settings.Player2Fighter, "u");
}

// MarkerTick is reset so that the phase is known. Opening shows frame 1 at once, and the next four
// timer steps, 400 ms in all, give 0, 0, 2, 0.
TEST_F(SelectTest, MarkersBlinkDarkTwiceThenBrightAndKeepTheirPhaseAcrossOpenings) {
    select.MarkerTick = 0;
    OpenSelection("Computer");
    EXPECT_EQ(select.MarkerFrame(), 1);
    std::string frames;
    const int64_t opened = Now();
    for (int tick = 0; tick < 4; ++tick) {
        RunNextTimer();
        frames += std::to_string(select.MarkerFrame());
    }
    EXPECT_EQ(frames, "0020");
    EXPECT_EQ(Now() - opened, 400);
    app_.Close(select);

    // The second opening again shows 1 at once, but the steps after it give 0, 2, 0 instead of 0,
    // 0, 2, so opening does not reset the tick count.
    OpenSelection("Computer");
    EXPECT_EQ(select.MarkerFrame(), 1);
    frames.clear();
    for (int tick = 0; tick < 3; ++tick) {
        RunNextTimer();
        frames += std::to_string(select.MarkerFrame());
    }
    EXPECT_EQ(frames, "020");
}

}  // namespace
}  // namespace talvara::testing
