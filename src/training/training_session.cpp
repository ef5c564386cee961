/*
 * Runs a training session on top of the fight. It holds both keyboard controls, the dummy's
 * controller, the four recording slots and the display state. Start must run first, since it wipes
 * every field by assigning a fresh session and then loads the slots. Keys reach Command through
 * CommandOfKey, so a key press and a script line take the same path. Each pass, the caller asks
 * PassesToRun how many passes to run, builds input with InputFor, and calls Pass, which wraps
 * Advance in the training rules and then updates the displays, the recording and the playback.
 */
#include "training/training_session.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "fight/control_source.h"
#include "frontend/screen_pictures.h"
#include "platform/script.h"

namespace talvara {
namespace {
constexpr int KeyRecordSlot1 = 112;                                                       // F1 to F4
constexpr int KeyCentre = 116, KeyLeftCorner = 117, KeyRightCorner = 118, KeySwap = 119;  // F5 to F8
constexpr int KeyPlayLastSlot = 120;                                                      // F9
constexpr int KeyDisplays = 121;                                                          // F10
constexpr int KeySave = 45, KeyLoad = 46;  // Insert, Delete: F11 is the window's fullscreen switch
constexpr int KeyNextSpeed = 34, KeyStep = 36;                                            // Page Down, Home
constexpr int16_t HighestComputerLevel = 40;

// Slots keep the dummy's flags as the right-hand fighter holds them: forward is Left.
ControlFlags Facing(ControlFlags flags, int dummyPlayer) {
    // Swaps Left and Right when the dummy is player 1, so slots always hold the right-hand
    // fighter's view. Pass applies this when recording and PlayedFlags applies it again when
    // playing, so a slot plays the same move from either side.
    if (dummyPlayer == 1) std::swap(flags.Left, flags.Right);
    return flags;
}

bool Reeling(const Fighter& f) {
    return f.State == Hurt || f.State == Stagger || f.State == KnockDown;
}

std::optional<int> SlotNumber(const std::string& text) {
    // Only a single digit from 1 to SlotCount is a slot; "01" and "5" are not.
    if (text.size() == 1 && text[0] >= '1' && text[0] < '1' + SlotCount) return text[0] - '0';
    return std::nullopt;
}
}  // namespace

TrainingSession::TrainingSession() = default;
TrainingSession::~TrainingSession() = default;
TrainingSession& TrainingSession::operator=(TrainingSession&&) = default;

void TrainingSession::Start(std::ostream& problems, const settings::UserSettings& own) {
    *this = TrainingSession{};
    on_ = true;
    // Kept by pointer for later StopRecording messages, so the stream has to stay alive while the
    // session runs.
    problems_ = &problems;
    keys_ = {KeyboardControls(own.Player1), KeyboardControls(own.Player2)};
    // The dummy is built on the second keyboard's controls, so keys_ has to be filled first.
    dummy_ = DummyControls(*this, *keys_[1]);
    atlas_.Build();
    keyCardPicture_ = ScreenPicture("training/key-card.bmp");
    keyCardPicture_.PrepareColourKey();
    for (int slot = 1; slot <= SlotCount; ++slot) {
        std::string problem;
        slots_[slot - 1] = LoadSlot(slot, problem);
        if (!problem.empty()) problems << "talvara: " << problem << "; the slot starts empty\n";
    }
}

void TrainingSession::Stop() {
    StopRecording();
    on_ = false;
}

void TrainingSession::KeyDown(int code, FightState&) {
    for (auto& keys : keys_) keys->KeyDown(code, true);
    if (code == KeyDisplays) {
        // If any display is on, the key turns all of them off; only when all are off does it turn
        // all of them on.
        const bool on = !(displays_.History || displays_.Meter || displays_.Damage || displays_.Reach);
        displays_ = {on, on, on, on};
    }
    // Only the first press counts, not key repeat. The value -1 tells PassesToRun to schedule the
    // first repeat from its own clock.
    if (code == KeyStep && !stepHeld_) {
        stepHeld_ = true;
        nextRepeatMs_ = -1;
    }
}

std::string TrainingSession::CommandOfKey(int code) const {
    if (code >= KeyRecordSlot1 && code < KeyRecordSlot1 + SlotCount) {
        const int slot = code - KeyRecordSlot1 + 1;
        // Pressing the key of the slot being recorded stops that recording; any other record key
        // starts a new recording.
        return recording_ == slot ? "train stop" : "train record " + std::to_string(slot);
    }
    if (code == KeyCentre) return "train reset centre";
    if (code == KeyLeftCorner) return "train reset left";
    if (code == KeyRightCorner) return "train reset right";
    // In computer mode the swap key maps to no command, so the computer stays on the right.
    if (code == KeySwap && mode_ != DummyMode::Computer) return "train reset swap";
    if (code == KeyPlayLastSlot) return "train playback " + std::to_string(lastSlot_) + " once";
    if (code == KeySave) return "train save";
    if (code == KeyLoad) return "train load";
    // Each press cycles normal, half, quarter, stop, then normal again.
    if (code == KeyNextSpeed)
        return speed_ == 1   ? "train speed half"
               : speed_ == 2 ? "train speed quarter"
               : speed_ == 4 ? "train speed stop"
                             : "train speed normal";
    if (code == KeyStep) return "train step";
    if (code == KeyCardKey) return keyCard_ ? "train show keys off" : "train show keys on";
    return {};
}

void TrainingSession::KeyUp(int code) {
    for (auto& keys : keys_) keys->KeyUp(code);
    if (code == KeyStep) stepHeld_ = false;
}

void TrainingSession::Command(const std::string& words, int line, FightState& fight) {
    std::istringstream in(words);
    std::vector<std::string> w;
    // The first word is never checked; matching starts at the second.
    for (std::string word; in >> word;) w.push_back(word);
    auto fail = [&](const std::string& why) {
        return platform::UsageError("script line " + std::to_string(line) + ": " + words + ": " + why);
    };
    if (!on_) throw fail("needs --training");
    if (w.size() >= 3 && w[1] == "dummy") {
        const std::optional<DummyMode> mode = DummyModeNamed(w[2]);
        // Playback mode is entered only through the playback commands, which also choose a slot.
        if (!mode || *mode == DummyMode::Playback) throw fail("unknown dummy mode");
        if (*mode == DummyMode::Computer) {
            int level = -1;
            const std::string text = w.size() == 4 ? w[3] : "";
            // A missing level leaves the text empty, which from_chars rejects, so "dummy computer"
            // needs a level; for example, "train dummy computer 12" sets level 12.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
            if (ec != std::errc() || end != text.data() + text.size() || level < 0 ||
                level > HighestComputerLevel)
                throw fail("expected a level from 0 to " + std::to_string(HighestComputerLevel));
            // Together with the swap checks, this keeps the computer on the right-hand side.
            if (swapped_) throw fail("the computer plays only on the right; reset to the sides first");
            computerLevel_ = static_cast<int16_t>(level);
        } else if (w.size() != 3) {
            throw fail("expected one mode");
        }
        mode_ = *mode;
        return;
    }
    if (w.size() == 3 && w[1] == "reset") {
        if (w[2] == "centre")
            Reset(fight, ResetPosition::Centre);
        else if (w[2] == "left")
            Reset(fight, ResetPosition::LeftCorner);
        else if (w[2] == "right")
            Reset(fight, ResetPosition::RightCorner);
        else if (w[2] == "swap" && mode_ != DummyMode::Computer)
            Swap(fight);
        else if (w[2] == "swap")
            throw fail("the computer plays only on the right");
        else
            throw fail("expected centre, left, right or swap");
        return;
    }
    if (w.size() == 3 && w[1] == "record") {
        const std::optional<int> slot = SlotNumber(w[2]);
        if (!slot) throw fail("expected a slot from 1 to 4");
        StartRecording(*slot);
        return;
    }
    if (w.size() == 4 && w[1] == "show") {
        bool* display = w[2] == "history"  ? &displays_.History
                        : w[2] == "meter"  ? &displays_.Meter
                        : w[2] == "damage" ? &displays_.Damage
                        : w[2] == "reach"  ? &displays_.Reach
                        : w[2] == "keys"   ? &keyCard_
                                           : nullptr;
        if (!display || (w[3] != "on" && w[3] != "off"))
            throw fail("expected history, meter, damage, reach or keys, and on or off");
        *display = w[3] == "on";
        return;
    }
    if (w.size() == 3 && w[1] == "speed") {
        const int speed = w[2] == "normal"    ? 1
                          : w[2] == "half"    ? 2
                          : w[2] == "quarter" ? 4
                          : w[2] == "stop"    ? 0
                                              : -1;
        if (speed < 0) throw fail("expected normal, half, quarter or stop");
        // Set only on a real change, so TakeSpeedChange reports it once. Pending steps are
        // dropped.
        speedChanged_ = speed != speed_;
        speed_ = speed;
        steps_ = 0;
        return;
    }
    if (w.size() == 2 && w[1] == "step") {
        // Ignored unless stopped, since PassesToRun reads steps_ only at speed 0.
        if (speed_ == 0) steps_ = 1;
        return;
    }
    if (w.size() == 2 && w[1] == "save") {
        // TrainingRound holds plain values, so this copy saves the training figures together with
        // the fight.
        saved_ = SavedState{fight, round_};
        return;
    }
    if (w.size() == 2 && w[1] == "load") {
        // Nothing saved yet: the key does nothing, as in any game.
        if (saved_) {
            fight = saved_->Fight;
            round_ = saved_->Round;
        }
        return;
    }
    if (w.size() == 3 && w[1] == "delay") {
        // Only a single digit from 0 to MostDelay is accepted; "10" and "-1" are rejected.
        if (w[2].size() != 1 || w[2][0] < '0' || w[2][0] > '0' + MostDelay)
            throw fail("expected a delay from 0 to " + std::to_string(MostDelay) + " passes");
        delay_ = w[2][0] - '0';
        return;
    }
    if (w.size() == 2 && w[1] == "stop") {
        // Stops both: any recording is saved, and playback halts but keeps its mode and slot.
        StopRecording();
        playing_ = false;
        return;
    }
    if (w.size() == 3 && w[1] == "playback" && w[2] == "random") {
        // StartPlayback replaces slot 1 with a randomly chosen recorded slot whenever one exists.
        StartPlayback(1, Playback::Random);
        return;
    }
    if (w.size() == 4 && w[1] == "playback") {
        const std::optional<int> slot = SlotNumber(w[2]);
        if (!slot) throw fail("expected a slot from 1 to 4");
        if (w[3] == "once")
            StartPlayback(*slot, Playback::Once);
        else if (w[3] == "loop")
            StartPlayback(*slot, Playback::Loop);
        else if (w[3] == "hit")
            StartPlayback(*slot, Playback::AfterHit);
        else
            throw fail("expected once, loop or hit");
        return;
    }
    throw fail(
        "expected dummy MODE, reset POSITION, record SLOT, stop, playback SLOT once|loop|hit, playback "
        "random "
        "show DISPLAY on|off, save, load, delay PASSES, speed normal|half|quarter|stop or step");
}

void TrainingSession::StartRecording(int slot) {
    // Ending the old recording first saves it before the new slot is cleared.
    StopRecording();
    recording_ = slot;
    lastSlot_ = slot;
    // Recording into a slot discards its earlier passes at once, before any save.
    slots_[slot - 1].clear();
}

void TrainingSession::StopRecording() {
    if (recording_ == 0) return;
    std::string problem;
    // After a failed save the passes stay in memory, so the slot still plays back in this session.
    if (!SaveSlot(recording_, slots_[recording_ - 1], problem) && problems_)
        *problems_ << "talvara: " << problem << "; the recording stays for this session only\n";
    recording_ = 0;
}

void TrainingSession::StartPlayback(int slot, Playback kind) {
    StopRecording();
    mode_ = DummyMode::Playback;
    playback_ = kind;
    playSlot_ = slot;
    lastSlot_ = slot;
    playAt_ = 0;
    // An after-hit playback starts idle; AfterPlayedPass starts it.
    playing_ = kind != Playback::AfterHit;
    if (kind == Playback::Random) {
        std::vector<int> recorded;
        for (int s = 1; s <= SlotCount; ++s)
            if (!slots_[s - 1].empty()) recorded.push_back(s);
        // With no slot recorded, random playback stays idle.
        if (recorded.empty()) {
            playing_ = false;
            return;
        }
        // For example, with slots 2 and 4 recorded and a draw of 7, 7 % 2 = 1 picks slot 4.
        playSlot_ = recorded[randomSlots_() % recorded.size()];
    }
}

ControlFlags TrainingSession::PlayedFlags() const {
    const std::vector<uint8_t>& passes = slots_[playSlot_ - 1];
    // Past the end of the slot, or with an empty slot, the dummy holds nothing.
    if (!playing_ || playAt_ >= passes.size()) return {};
    return Facing(ControlFlags::FromBits(passes[playAt_]), DummyPlayer());
}

void TrainingSession::AfterPlayedPass(const FightState& before, const FightState& after) {
    const Fighter& dummyBefore = DummyPlayer() == 2 ? before.Player2 : before.Player1;
    const Fighter& dummyAfter = DummyPlayer() == 2 ? after.Player2 : after.Player1;
    // After-hit playback starts on the pass where the dummy leaves hurt, stagger or knock-down.
    // Returning here keeps index 0 for its first played pass.
    if (playback_ == Playback::AfterHit && !playing_ && Reeling(dummyBefore) && !Reeling(dummyAfter)) {
        playing_ = true;
        playAt_ = 0;
        return;
    }
    if (!playing_) return;
    if (++playAt_ < slots_[playSlot_ - 1].size()) return;
    playAt_ = 0;
    // At the end, once and after-hit playback stop, and after-hit waits for the next recovery.
    // Loop carries on from 0, and random draws a new slot.
    if (playback_ == Playback::Once || playback_ == Playback::AfterHit) playing_ = false;
    if (playback_ == Playback::Random) StartPlayback(playSlot_, Playback::Random);
}

int TrainingSession::PassesToRun(int due, int64_t nowMs) {
    // At any running speed the passes due run unchanged; only a stopped session counts steps.
    if (speed_ != 0) return due;
    // Held, Home steps again after a third of a second, then 15 times a second.
    constexpr int64_t RepeatAfterMs = 333, RepeatEveryMs = 66;
    int run = steps_;
    steps_ = 0;
    if (stepHeld_ && nextRepeatMs_ < 0) nextRepeatMs_ = nowMs + RepeatAfterMs;
    // Catches up on missed repeats. For example, Home held from 1000 ms schedules a repeat at
    // 1333; a call at 1400 ms runs two passes (at 1333 and 1399) and moves the next repeat to
    // 1465.
    for (; stepHeld_ && nowMs >= nextRepeatMs_; nextRepeatMs_ += RepeatEveryMs) ++run;
    return run;
}

bool TrainingSession::TakeSpeedChange() {
    const bool changed = speedChanged_;
    speedChanged_ = false;
    return changed;
}

void TrainingSession::Reset(FightState& fight, ResetPosition position) {
    ResetTrainingRound(fight, round_, position);
}

void TrainingSession::Swap(FightState& fight) {
    swapped_ = !swapped_;
    Reset(fight, ResetPosition::Centre);
}

PassInput TrainingSession::InputFor(const FightState& fight, const PassInput& devices, bool player1OnDevice) {
    PassInput held{keys_[0]->Flags(), keys_[1]->Flags(), false};
    // Device bits are merged into the player's keys only when player 1 is on that device.
    const uint8_t device = player1OnDevice ? devices.Player1.Bits() : 0;
    player_ = ControlFlags::FromBits(held.Player1.Bits() | device);
    // lastKeys_[0] holds the previous pass's keys, so a delay of 2 plays the keys from two passes
    // back.
    held.Player1 = delay_ > 0 ? lastKeys_[delay_ - 1] : player_;
    PassInput input;
    input.Resumed = devices.Resumed;
    // While recording, the player drives the dummy and the player's own fighter stands.
    if (recording_ != 0) {
        (swapped_ ? input.Player1 : input.Player2) = held.Player1;
        return input;
    }
    (swapped_ ? input.Player2 : input.Player1) = held.Player1;
    (swapped_ ? input.Player1 : input.Player2) = dummy_->ForPass(fight);
    return input;
}

void TrainingSession::Pass(FightState& fight, const PassInput& input, Presenter& presenter) {
    // The computer drives the dummy only when not recording, since during recording the player's
    // keys drive it.
    const bool computer = mode_ == DummyMode::Computer && recording_ == 0;
    fight.Player2Device = computer ? InputDevice::Computer : InputDevice::Keyboard;
    fight.OpponentLevel = computer ? computerLevel_ : 0;
    BeforeTrainingPass(fight);
    // Copied after the caps, so AfterTrainingPass measures only the damage Advance added.
    const FightState before = fight;
    Advance(fight, input, presenter);
    // When the fight stops, none of this pass's training bookkeeping runs.
    if (!fight.FightRunning) return;
    AfterTrainingPass(before, fight, round_);
    // Shifts every entry one pass older and drops the oldest, leaving index 0 for this pass.
    std::rotate(lastKeys_.rbegin(), lastKeys_.rbegin() + 1, lastKeys_.rend());
    lastKeys_[0] = player_;
    history_[0].Add(input.Player1.Bits());
    history_[1].Add(input.Player2.Bits());
    for (int p = 0; p < 2; ++p) {
        // Drops the oldest phase at the front and puts this pass's phase at the back.
        std::rotate(trail_[p].begin(), trail_[p].begin() + 1, trail_[p].end());
        trail_[p].back() = round_.Meter.Phase[p];
    }
    trailCount_ = std::min(trailCount_ + 1, MeterLength);
    reachThisPass_ = false;
    if (reach_.ShownFor > 0) --reach_.ShownFor;
    for (int attacker = 1; attacker <= 2; ++attacker) {
        const bool atHitMoment = round_.Meter.Phase[attacker - 1] == MeterPhase::Active;
        const ControlFlags& defenderFlags = attacker == 1 ? input.Player2 : input.Player1;
        // When both attackers make a mark in the same pass, player 2's overwrites player 1's.
        if (auto mark = MarkOfPass(before, fight, attacker, defenderFlags, atHitMoment)) {
            reach_ = *mark;
            reachThisPass_ = true;
        }
    }
    // Taken from the input actually used, so a recording holds the delayed keys the dummy really
    // received.
    const ControlFlags dummy = Facing(DummyPlayer() == 2 ? input.Player2 : input.Player1, DummyPlayer());
    // The max keeps the index valid when nothing is recording; that slot is then not written.
    std::vector<uint8_t>& recorded = slots_[std::max(recording_, 1) - 1];
    // Passes beyond MostPassesInASlot are dropped, matching the length ParseSlot accepts.
    if (recording_ != 0 && recorded.size() < MostPassesInASlot) recorded.push_back(dummy.Bits());
    if (mode_ == DummyMode::Playback) AfterPlayedPass(before, fight);
}

std::string TrainingSession::TraceJson() const {
    const FrameMeter& meter = round_.Meter;
    const LastHit& hit = round_.Hit;
    std::ostringstream json;
    static constexpr const char* playbacks[] = {"once", "loop", "random", "hit"};
    // Playback.Slot is 0 while nothing plays, Advantage is null when the meter has no figure, and
    // Reach is null unless a mark was made this pass.
    json << "{\"Dummy\":\"" << DummyModeName(mode_) << "\",\"Level\":" << computerLevel_
         << ",\"Recording\":" << recording_ << ",\"Playback\":{\"Slot\":" << (playing_ ? playSlot_ : 0)
         << ",\"Kind\":\"" << playbacks[static_cast<size_t>(playback_)] << "\",\"At\":" << playAt_ << "}"
         << ",\"Swapped\":" << (swapped_ ? "true" : "false") << ",\"Meter\":{\"Player1\":\""
         << MeterPhaseName(meter.Phase[0]) << "\",\"Player2\":\"" << MeterPhaseName(meter.Phase[1])
         << "\",\"Advantage\":";
    if (meter.HasAdvantage)
        json << meter.Advantage;
    else
        json << "null";
    json << "},\"LastHit\":{\"Defender\":" << hit.Defender << ",\"Damage\":" << hit.Damage
         << ",\"ComboDamage\":" << hit.ComboDamage << ",\"ComboHits\":" << hit.ComboHits
         << "},\"PassesSinceHit\":[" << round_.PassesSinceHit[0] << "," << round_.PassesSinceHit[1] << "]"
         << ",\"Reach\":";
    if (reachThisPass_)
        json << "{\"Attacker\":" << reach_.Attacker << ",\"Range\":" << reach_.Range
             << ",\"Distance\":" << reach_.Distance << ",\"Result\":\"" << ReachResultText(reach_.Result)
             << "\"}";
    else
        json << "null";
    json << ",\"Labels\":[";
    const std::vector<std::string> labels = StateTexts();
    for (size_t i = 0; i < labels.size(); ++i) json << (i ? "," : "") << '"' << labels[i] << '"';
    json << "],\"KeyCard\":" << (keyCard_ ? "true" : "false") << "}";
    return json.str();
}

}  // namespace talvara
