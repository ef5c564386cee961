#pragma once
// A training session on the fight screen: the player's fighter against a dummy, under the training
// rules. The fight screen hands it keys, script commands and its passes while training is on.
#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/advance.h"
#include "settings/user_settings.h"
#include "training/dummy.h"
#include "training/input_history.h"
#include "training/overlay_atlas.h"
#include "training/reach_mark.h"
#include "training/recording_slots.h"
#include "training/state_labels.h"
#include "training/training_rules.h"

namespace talvara {

class ControlSource;

// F12 shows the training key card: F1 to F10 are training's own keys, F11 the window's.
constexpr int KeyCardKey = 123;

// How the dummy plays its recordings back: a slot once or over and over, the recorded slots in
// random order, or a slot each time the dummy is up again after being hit.
enum class Playback : uint8_t { Once, Loop, Random, AfterHit };

class TrainingSession {
public:
    TrainingSession();
    ~TrainingSession();
    TrainingSession& operator=(TrainingSession&&);

    bool On() const { return on_; }
    // A fresh session: the dummy stands, the fighters on their own sides; the slots are read, and one
    // that cannot be used is reported on `problems`. The players' keys are theirs from `own`.
    void Start(std::ostream& problems, const settings::UserSettings& own);
    // The fight ends: a recording under way is saved.
    void Stop();

    // Keys of both players and the training keys (F1 to F4 start and stop recording a slot, F5
    // centre, F6 left corner, F7 right corner, F8 swap sides, F9 plays the last slot once, F10 the
    // displays, F12 the key card, Insert save, Delete load, Page Down the next speed, Home one step
    // while stopped, and more while held), between passes.
    void KeyDown(int code, FightState& fight);
    // The "train ..." words a training key stands for, empty for other keys: the fight screen gives
    // them to Command and to the run's record, so that a replay makes the same changes.
    std::string CommandOfKey(int code) const;
    void KeyUp(int code);
    // A "train ..." line; throws UsageError naming the line when its words make no sense. It may
    // change the fight between two passes: a reset, or loading the saved state.
    void Command(const std::string& words, int line, FightState& fight);

    // The next pass's input: the player's keys, and player 1's joystick or pad as `devices` hold
    // them where `player1OnDevice`, on the player's side; the dummy on the other.
    PassInput InputFor(const FightState& fight, const PassInput& devices, bool player1OnDevice);
    // One pass under the training rules.
    void Pass(FightState& fight, const PassInput& input, Presenter& presenter);

    // Speed: 1 normal, 2 half, 4 quarter; 0 stopped, where each step runs one pass.
    int SlowDown() const { return !on_ || speed_ == 0 ? 1 : speed_; }
    // Of the passes the clock has made due, the ones to run; `nowMs` times a held Home's steps.
    int PassesToRun(int due, int64_t nowMs);
    // Whether the last key or command changed the speed, so that the pass clock starts again.
    bool TakeSpeedChange();

    // The pause menu: the arrow keys choose a row and change its setting, Enter applies a reset,
    // starts or stops a recording, or shows the key card. The words of the change, as for
    // CommandOfKey; empty for other keys.
    std::string MenuCommandOfKey(int code);
    // The menu over `frame`, on the option screens' panel with their text and cursor; or the key card
    // in its place, when the menu's KEYS row asked for it.
    void DrawMenu(platform::Surface& frame) const;

    // What the state labels say: REC, PLAY, the speed and the delay, each while it holds.
    std::vector<std::string> StateTexts() const;
    // Pictures drawn over the displays: the state labels, and the key card while F12 shows it.
    std::vector<StateLabels::Placed> PictureBlits();

    // The side whose pictures a player's draws use: the fighters change sides when swapped.
    int SheetsOf(int player) const { return on_ && swapped_ ? 3 - player : player; }
    // The trace's "Training" object of the last pass.
    std::string TraceJson() const;

    // The displays, each on or off: input history, frame meter, damage, reach.
    struct Displays {
        bool History = true, Meter = true, Damage = true, Reach = true;
    };
    // The displays of the last pass as blits from DisplayPicture(), drawn after the pass's own draws.
    std::vector<OverlayBlit> DisplayBlits() const;
    const platform::Surface& DisplayPicture() const { return atlas_.Picture(); }

    DummyMode Mode() const { return mode_; }
    // The dummy's flags of this pass from the slot being played, in the dummy's own facing.
    ControlFlags PlayedFlags() const;
    int DummyPlayer() const { return swapped_ ? 1 : 2; }
    const TrainingRound& Round() const { return round_; }
    const std::vector<uint8_t>& Slot(int slot) const { return slots_[slot - 1]; }

private:
    void StartRecording(int slot);
    void StopRecording();
    void StartPlayback(int slot, Playback kind);
    void AfterPlayedPass(const FightState& before, const FightState& after);
    void Reset(FightState& fight, ResetPosition position);
    void Swap(FightState& fight);

    bool on_ = false;
    DummyMode mode_ = DummyMode::Stand;
    int16_t computerLevel_ = 0;
    bool swapped_ = false;  // the player's fighter on the right, the dummy on the left
    // The player's keys and player 2's, as a keyboard player's in a round in play, and the dummy's side.
    std::array<std::unique_ptr<ControlSource>, 2> keys_;
    std::unique_ptr<ControlSource> dummy_;
    TrainingRound round_;

    std::array<std::vector<uint8_t>, SlotCount> slots_;
    int recording_ = 0;  // the slot being recorded, 0 for none
    int lastSlot_ = 1;
    int playSlot_ = 1;
    Playback playback_ = Playback::Once;
    bool playing_ = false;
    size_t playAt_ = 0;
    std::mt19937 randomSlots_;  // the session's own, so that the fight's draws stay the fight's
    std::ostream* problems_ = nullptr;

    // The state saved by "train save": the fight and the training round, both plain values.
    struct SavedState {
        FightState Fight;
        TrainingRound Round;
    };
    std::optional<SavedState> saved_;
    // The player's keys of the last passes, newest first, for the simulated input delay.
    int menuRow_ = 0;
    int menuSlot_ = 1;
    int menuReset_ = 0;
    int speed_ = 1;
    int steps_ = 0;
    // Home held while stopped: after a short wait, a step at a steady rate.
    bool stepHeld_ = false;
    int64_t nextRepeatMs_ = -1;  // when the next repeated step is due; -1 until the first frame held
    bool speedChanged_ = false;
    static constexpr int MostDelay = settings::MaxInputDelay;
    int delay_ = 0;
    std::array<ControlFlags, MostDelay> lastKeys_{};
    ControlFlags player_;  // the player's controls for this pass, before the delay

    static constexpr int MeterLength = 60;
    Displays displays_;
    bool keyCard_ = false;      // F12: the card over the fight
    bool cardInPause_ = false;  // the pause menu's KEYS row: the card in the menu's place
    platform::Surface keyCardPicture_;
    StateLabels labels_;
    OverlayAtlas atlas_;
    std::array<InputHistory, 2> history_;
    std::array<std::array<MeterPhase, MeterLength>, 2> trail_{};  // newest last
    int trailCount_ = 0;
    ReachMark reach_;
    bool reachThisPass_ = false;
};

// The dummy as its side's control source; `secondPlayer` drives it in the second player's mode.
std::unique_ptr<ControlSource> DummyControls(const TrainingSession& session,
                                             const ControlSource& secondPlayer);

}  // namespace talvara
