/*
 * Parses a script of timed input lines into a queue of ScriptEvent kept in time order, and holds
 * back the lines that follow a gate until Reach reports the matching milestone. A line's time is
 * absolute, +N after the previous line, or a gate (open:, close:, net:, lobby: or pass:), after
 * which only relative times are allowed. NextTime and Pop deliver queued events; Reach moves a
 * gate's events into the main queue, shifted by the time it opened.
 */
#include "platform/script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"

namespace talvara::platform {

// Named keys come first, then a decimal code from 1 to 255; "65" gives 65, while "0" or "A1" give
// -1, the sign of an unknown key.
int ScriptKeyCode(const std::string& name) {
    static const std::map<std::string, int> names = {
        {"A", vk::A},
        {"D", vk::D},
        {"W", vk::W},
        {"S", vk::S},
        {"P", vk::P},
        {"COMMA", vk::Comma},
        {"PERIOD", vk::Period},
        {"LEFT", vk::Left},
        {"UP", vk::Up},
        {"RIGHT", vk::Right},
        {"DOWN", vk::Down},
        {"NUMPAD0", vk::Numpad0},
        {"DECIMAL", vk::Decimal},
        {"ESC", vk::Escape},
        {"ENTER", vk::Enter},
        {"SPACE", vk::Space},
    };
    if (auto it = names.find(name); it != names.end()) return it->second;
    int code = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), code);
    if (ec != std::errc() || end != name.data() + name.size() || code <= 0 || code > 255) return -1;
    return code;
}

// With Num Lock on, every code passes through unchanged.
int KeypadCode(int code, bool numLock) {
    if (numLock) return code;
    // Without Num Lock the keypad is the cursor block, digit by digit from 0 to 9.
    static constexpr int CursorBlock[10] = {vk::Insert, vk::End,  vk::Down, vk::PageDown, vk::Left,
                                            vk::Clear,  vk::Right, vk::Home, vk::Up,       vk::PageUp};
    // For example, keypad 8 gives Up and keypad 5 gives Clear.
    if (code >= vk::Numpad0 && code <= vk::Numpad0 + 9) return CursorBlock[code - vk::Numpad0];
    if (code == vk::Decimal) return vk::Delete;
    return code;
}

namespace {
// After every event of the same time: file order among equal times.
void InsertInTimeOrder(std::deque<ScriptEvent>& events, ScriptEvent event) {
    // upper_bound places the event after all of equal time: 100 inserted into 50, 100, 200 lands
    // before 200.
    auto at = std::upper_bound(events.begin(), events.end(), event.TimeMs,
                               [](int64_t t, const ScriptEvent& e) { return t < e.TimeMs; });
    events.insert(at, std::move(event));
}

bool ParseInt(const std::string& text, int64_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "pad K button B 0|1", "pad K axis A VALUE" (A 0 is X, 1 is Y; VALUE 0..65535), "pad K unplug",
// "pad K plug"; K from 1 to 8.
template <typename Fail>
void ParsePadLine(const std::vector<std::string>& w, ScriptEvent& e, const Fail& fail) {
    int64_t pad = 0, index = 0, value = 0;
    // Pad numbers above 8 are refused here; the virtual pads check the number against their actual
    // count.
    if (w.size() < 4 || !ParseInt(w[2], pad) || pad < 1 || pad > 8)
        throw fail("expected pad K (1 to 8) and what");
    const std::string& what = w[3];
    if (what == "button" && w.size() == 6) {
        if (!ParseInt(w[4], index) || index < 0 || index > 31) throw fail("bad button (0 to 31)");
        if (!ParseInt(w[5], value) || value < 0 || value > 1) throw fail("bad button state (0 or 1)");
    } else if (what == "axis" && w.size() == 6) {
        if (!ParseInt(w[4], index) || index < 0 || index > 1) throw fail("bad axis (0 or 1)");
        if (!ParseInt(w[5], value) || value < 0 || value > 65535) throw fail("bad axis value (0 to 65535)");
    } else if ((what != "unplug" && what != "plug") || w.size() != 4) {
        throw fail("expected button B 0|1, axis A VALUE, unplug or plug");
    }
    // The event is filled only after every check has passed; Index and Value stay 0 for plug and
    // unplug.
    e.Type = ScriptEvent::Kind::Pad;
    e.PadAction = what;
    e.Pad = static_cast<int>(pad);
    e.Index = static_cast<int>(index);
    e.Value = static_cast<int>(value);
}
}  // namespace

Script Script::FromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw UsageError(path + ": cannot read the script");
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path);
}

Script Script::FromText(const std::string& text, const std::string& name) {
    Script parsed;
    // Lines after a gate wait with it.
    struct Target {
        Script& script;
        // Once any gate exists, every event goes to the last gate's list with a time relative to
        // that gate, and reaches the main queue only through Reach.
        void Push(ScriptEvent e) {
            if (script.gated_.empty()) return script.Push(std::move(e));
            InsertInTimeOrder(script.gated_.back().Events, std::move(e));
        }
    } script{parsed};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int64_t previous = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Everything from '#' on is dropped, even in the middle of a word.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            return UsageError(name + ":" + std::to_string(number) + ": " + why + ": " + line);
        };
        int64_t time = 0;
        // Named gates carry a screen or news name after the colon; "pass:N" carries a pass number
        // instead.
        const bool namedGate = w[0].starts_with("open:") || w[0].starts_with("close:") || w[0].starts_with("net:") ||
                               w[0].starts_with("lobby:");
        if (namedGate || w[0].starts_with("pass:")) {
            Gated gated;
            if (namedGate) {
                const size_t colon = w[0].find(':');
                const std::string kind = w[0].substr(0, colon);
                gated.Gate.Type = kind == "open"    ? Milestone::Kind::Open
                                  : kind == "close" ? Milestone::Kind::Close
                                  : kind == "net"   ? Milestone::Kind::Net
                                                    : Milestone::Kind::Lobby;
                gated.Gate.Screen = w[0].substr(colon + 1);
                if (gated.Gate.Screen.empty()) throw fail(w[0] + " needs a name");
            } else {
                gated.Gate.Type = Milestone::Kind::Pass;
                // Skipping the five characters of "pass:" leaves the number, which must not be
                // negative.
                if (!ParseInt(w[0].substr(5), gated.Gate.Pass) || gated.Gate.Pass < 0) throw fail("bad pass");
            }
            parsed.gated_.push_back(std::move(gated));
            // The first +N after a gate counts from the gate opening: "open:menu", "+200 tap
            // ENTER", "+100 tap ESC" queue 200 and 300 ms after the menu opens.
            previous = 0;
            // A gate followed by an action on the same line, such as "pass:10 down A", runs it at
            // time 0 relative to the gate.
            if (w.size() == 1) continue;  // a gate alone only waits
        } else if (w[0][0] == '+') {
            if (!ParseInt(w[0].substr(1), time) || time < 0) throw fail("bad time");
            // Before any gate previous starts at 0, so "+50" on a first line means 50 ms.
            time += previous;
        } else if (!ParseInt(w[0], time) || time < 0) {
            throw fail("bad time");
        } else if (!parsed.gated_.empty()) {
            // Absolute times are refused once a gate has appeared, since the times of gated lines
            // count from when the gate opens.
            throw fail("after a gate, times are +N or another gate");
        }
        previous = time;
        if (w.size() < 2) throw fail("missing action");
        const std::string& action = w[1];
        auto key = [&]() {
            if (w.size() != 3) throw fail("expected one key");
            int code = ScriptKeyCode(w[2]);
            if (code < 0) throw fail("unknown key");
            return code;
        };
        ScriptEvent e;
        e.TimeMs = time;
        e.Line = number;
        if (action == "down" || action == "up") {
            e.Type = action == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.Code = key();
            script.Push(e);
        } else if (action == "tap") {
            e.Type = ScriptEvent::Kind::KeyDown;
            e.Code = key();
            script.Push(e);
            e.Type = ScriptEvent::Kind::KeyUp;
            // A tap is a press and a release 40 ms apart, both carrying the same line number.
            e.TimeMs += 40;
            script.Push(e);
        } else if (action == "numlock") {
            if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) throw fail("expected on or off");
            e.Type = ScriptEvent::Kind::NumLock;
            // Code holds 1 for on and 0 for off.
            e.Code = w[2] == "on";
            script.Push(e);
        } else if (action == "joy" && w.size() == 3 && w[2] == "unplug") {
            e.Type = ScriptEvent::Kind::JoyUnplug;
            script.Push(e);
        } else if (action == "joy") {
            int64_t v[4];
            if (w.size() != 6) throw fail("expected X Y B0 B1, or unplug");
            for (int i = 0; i < 4; ++i)
                if (!ParseInt(w[2 + i], v[i]) || v[i] < 0 || v[i] > (i < 2 ? 65535 : 1))
                    throw fail("bad joystick value");
            e.Type = ScriptEvent::Kind::Joy;
            // The checks above keep X and Y within 0..65535 and each button at 0 or 1, so the
            // casts lose nothing.
            e.Joy = {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<uint8_t>(v[2]),
                     static_cast<uint8_t>(v[3])};
            script.Push(e);
        } else if (action == "pad") {
            ParsePadLine(w, e, fail);
            script.Push(e);
        } else if (action == "shot") {
            if (w.size() != 3) throw fail("expected a file");
            e.Type = ScriptEvent::Kind::Shot;
            e.File = w[2];
            script.Push(e);
        } else if (action == "train") {
            // The fight screen checks the words when it gets them.
            if (w.size() < 3) throw fail("train needs a setting");
            e.Type = ScriptEvent::Kind::Command;
            // File holds the words from "train" on, joined by single spaces, for example "train
            // speed 2".
            for (size_t i = 1; i < w.size(); ++i) e.File += (i > 1 ? " " : "") + w[i];
            script.Push(e);
        } else if (action == "end") {
            // After the time and "end" no word may follow.
            if (w.size() != 2) throw fail("end takes nothing");
            e.Type = ScriptEvent::Kind::End;
            script.Push(e);
        } else {
            throw fail("unknown action");
        }
    }
    return parsed;
}

int64_t Script::NextTime() const {
    // Never stands for an empty queue.
    return events_.empty() ? Never : events_.front().TimeMs;
}

void Script::Reach(const Milestone& reached, int64_t nowMs) {
    while (!gated_.empty()) {
        const Milestone& gate = gated_.front().Gate;
        // A pass gate opens on any pass at or beyond its number; the other gates need the same
        // kind and the same name.
        const bool opens = gate.Type == reached.Type && (gate.Type == Milestone::Kind::Pass
                                                             ? reached.Pass >= gate.Pass
                                                             : gate.Screen == reached.Screen);
        // Only the front gate can open, so gates are passed in file order even if a later one's
        // milestone comes first.
        if (!opens) return;
        for (ScriptEvent& e : gated_.front().Events) {
            // Gated times become absolute here: a line at +200 behind a gate reached at 5000 ms
            // gets 5200.
            e.TimeMs += nowMs;
            Push(std::move(e));
        }
        gated_.pop_front();
        // A screen's opening or closing, or a piece of news, is one event, for one gate; a pass
        // reached stays reached.
        if (reached.Type != Milestone::Kind::Pass) return;
    }
}

bool Script::HasShots() const {
    auto shot = [](const ScriptEvent& e) { return e.Type == ScriptEvent::Kind::Shot; };
    // Events still waiting behind gates count as well.
    if (std::any_of(events_.begin(), events_.end(), shot)) return true;
    return std::any_of(gated_.begin(), gated_.end(),
                       [&](const Gated& g) { return std::any_of(g.Events.begin(), g.Events.end(), shot); });
}

ScriptEvent Script::Pop() {
    // Requires a queued event, that is, NextTime not returning Never.
    ScriptEvent e = std::move(events_.front());
    events_.pop_front();
    return e;
}

void Script::Push(ScriptEvent event) {
    InsertInTimeOrder(events_, std::move(event));
}

}  // namespace talvara::platform
