/*
 * Maps UserSettings to and from an IniDocument and checks key bindings for clashes. ReadSettings
 * starts from defaults and, through a Reader, overwrites each field whose key is present and
 * valid, adding a sentence to problems for each invalid value. After every key is read, it settles
 * any key clash by resetting player 2's keys, then player 1's if one remains. WriteSettings sets
 * every known key using the same words the reader accepts.
 */
#include "settings/user_settings.h"

#include <algorithm>
#include <charconv>

#include "platform/keys.h"
#include "settings/key_names.h"

namespace talvara::settings {
namespace vk = platform::vk;
namespace {
constexpr int MaxPadButton = 31;
constexpr size_t MaxTextValue = 200;
constexpr size_t MaxNickname = 32;

std::string Section(int player) {
    return "player" + std::to_string(player);
}

std::string PadKey(Control control) {
    return std::string("pad_") + ControlName(control);
}

// The whole text must be the number: for 1 to 4, "3" passes while "3x", " 3" and "5" fail; both
// bounds are inclusive.
std::optional<int> Number(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Reads one key of `doc` into `target` through `parse`, which gives nothing for a bad value.
class Reader {
public:
    Reader(const IniDocument& doc, std::vector<std::string>& problems) : doc_(doc), problems_(problems) {}

    template <typename T, typename Parse>
    void Read(const std::string& section, const std::string& key, T& target, Parse parse,
              const char* expected) {
        // A missing key is not a problem: the target keeps its default and nothing is reported.
        const std::optional<std::string> text = doc_.Get(section, key);
        if (!text) return;
        if (auto value = parse(*text))
            target = *value;
        else
            problems_.push_back("[" + section + "] " + key + " = \"" + text->substr(0, 40) + "\" is not " +
                                expected);
    }
    void Choice(const std::string& section, const std::string& key, bool& target, const char* no,
                const char* yes) {
        Read(
            section, key, target,
            [&](const std::string& text) -> std::optional<bool> {
                // Matching is exact and case-sensitive: "Yes" is rejected where "yes" is expected.
                if (text == yes) return true;
                if (text == no) return false;
                return std::nullopt;
            },
            (std::string(yes) + " or " + no).c_str());
    }
    void Integer(const std::string& section, const std::string& key, int& target, int low, int high) {
        const std::string expected = "a number from " + std::to_string(low) + " to " + std::to_string(high);
        Read(
            section, key, target, [&](const std::string& text) { return Number(text, low, high); },
            expected.c_str());
    }
    void Text(const std::string& section, const std::string& key, std::string& target) {
        Read(
            section, key, target,
            [](const std::string& text) -> std::optional<std::string> {
                // size() counts bytes, so a value of 201 bytes is rejected.
                if (text.size() > MaxTextValue) return std::nullopt;
                return text;
            },
            "a text of at most 200 characters");
    }

private:
    const IniDocument& doc_;
    std::vector<std::string>& problems_;
};
}  // namespace

const char* ControlName(Control control) {
    // The names follow the enum's order, and the file's key names and pad keys are built from
    // them, so reordering either changes the file.
    static const char* const names[ControlCount] = {"left", "right", "up", "down", "punch", "kick", "pause"};
    return names[int(control)];
}

int& PlayerControls::PadButton(Control control) {
    switch (control) {
        case Control::Left:
            return PadLeft;
        case Control::Right:
            return PadRight;
        case Control::Up:
            return PadUp;
        case Control::Down:
            return PadDown;
        case Control::Punch:
            return PadPunch;
        case Control::Kick:
            return PadKick;
        case Control::Pause:
            // Pause falls through to PadPause after the switch, so every control yields a field.
            break;
    }
    return PadPause;
}

PlayerControls UserSettings::DefaultControls(int player) {
    PlayerControls c;
    // Keys are in Control order: left, right, up, down, punch, kick, pause. Any player other than
    // 1 gets player 2's layout.
    if (player == 1)
        c.Keys = {'A', 'D', 'W', 'S', vk::Comma, vk::Period, vk::P};
    else
        c.Keys = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Numpad0, vk::Decimal, vk::P};
    return c;
}

PlayerControls UserSettings::LaptopControls() {
    PlayerControls c = DefaultControls(2);
    // Only punch and kick change, to the codes the key-name table calls Control and Shift.
    c.Keys[int(Control::Punch)] = 17;
    c.Keys[int(Control::Kick)] = 16;
    return c;
}

std::optional<std::string> FindPadConflict(const PlayerControls& controls, int player) {
    for (int c = 0; c < ControlCount; ++c) {
        const int button = controls.PadButton(Control(c));
        // A button of -1 (none) ends the inner loop, so controls without a button never clash;
        // each pair with c before d is tried once.
        for (int d = c + 1; d < ControlCount && button >= 0; ++d) {
            if (controls.PadButton(Control(d)) != button) continue;
            return "button " + std::to_string(button) + " is both player " + std::to_string(player) + "'s " +
                   ControlName(Control(c)) + " and " + ControlName(Control(d));
        }
    }
    return std::nullopt;
}

std::optional<std::string> FindConflict(const UserSettings& settings) {
    const PlayerControls* players[2] = {&settings.Player1, &settings.Player2};
    const auto said = [](int player, int control) {
        return "player " + std::to_string(player + 1) + "'s " + ControlName(Control(control));
    };
    for (int p = 0; p < 2; ++p) {
        for (int c = 0; c < ControlCount; ++c) {
            // Each pair is taken once: q starts at p, and within one player d starts after c.
            for (int q = p; q < 2; ++q) {
                for (int d = q == p ? c + 1 : 0; d < ControlCount; ++d) {
                    // Only pause against pause is forgiven, which can occur only across players.
                    // So one P pausing both passes, but player 1 punching with player 2's pause
                    // key is reported.
                    const bool bothPause = c == int(Control::Pause) && d == int(Control::Pause);
                    if (bothPause || players[p]->Keys[c] != players[q]->Keys[d]) continue;
                    return "the key " + KeyName(players[p]->Keys[c]) + " is both " + said(p, c) + " and " +
                           said(q, d);
                }
            }
        }
    }
    return std::nullopt;
}

UserSettings ReadSettings(const IniDocument& doc, std::vector<std::string>& problems) {
    UserSettings s;
    Reader r(doc, problems);
    int version = SettingsVersion;
    r.Integer("talvara", "version", version, 1, 1000000);

    r.Choice("display", "fullscreen", s.Display.Fullscreen, "no", "yes");
    r.Integer("display", "window_scale", s.Display.WindowScale, 1, 4);
    r.Choice("display", "scaling", s.Display.IntegerScaling, "fit", "integer");
    r.Choice("display", "vsync", s.Display.Vsync, "off", "on");

    for (int player : {1, 2}) {
        PlayerControls& c = player == 1 ? s.Player1 : s.Player2;
        const std::string section = Section(player);
        r.Choice(section, "device", c.Pad, "keyboard", "pad");
        for (int i = 0; i < ControlCount; ++i)
            r.Read(section, ControlName(Control(i)), c.Keys[i], KeyCode, "a key name");
        for (int i = 0; i < ControlCount; ++i)
            r.Integer(section, PadKey(Control(i)), c.PadButton(Control(i)), -1, MaxPadButton);
        r.Text(section, "pad_id", c.PadId);
        r.Text(section, "pad_name", c.PadName);
    }

    r.Text("online", "address", s.Online.Address);
    r.Read(
        "online", "input_delay", s.Online.InputDelay,
        [](const std::string& text) -> std::optional<std::optional<int>> {
            if (text == "auto") return std::optional<int>();
            if (const auto passes = Number(text, 0, MaxInputDelay)) return passes;
            return std::nullopt;
        },
        ("auto or a number from 0 to " + std::to_string(MaxInputDelay)).c_str());
    r.Text("traversal", "stun", s.Traversal.Stun);
    r.Text("traversal", "turn", s.Traversal.Turn);
    r.Text("traversal", "turn_user", s.Traversal.TurnUser);
    r.Text("traversal", "turn_password", s.Traversal.TurnPassword);

    r.Read(
        "lobby", "server", s.Lobby.Server,
        [](const std::string& text) -> std::optional<std::string> {
            if (text.empty()) return text;  // no lobby
            // The port follows the last colon; without one, colon is npos and substr keeps the
            // whole text. "host.test:5222" splits into "host.test" and 5222, which is checked
            // against 1 to 65535.
            const size_t colon = text.rfind(':');
            const std::string domain = text.substr(0, colon);
            // The domain must be 1 to 253 letters, digits, dots and hyphens; "host:" leaves an
            // empty port, which Number rejects.
            if (domain.empty() || domain.size() > 253 ||
                domain.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
                    std::string::npos)
                return std::nullopt;
            if (colon != std::string::npos && !Number(text.substr(colon + 1), 1, 65535)) return std::nullopt;
            return text;
        },
        "a server's name, with :PORT or without");
    r.Text("lobby", "room", s.Lobby.Room);
    r.Read(
        "lobby", "nickname", s.Lobby.Nickname,
        [](const std::string& text) -> std::optional<std::string> {
            // Bytes are compared as unsigned, so only control bytes below 0x20 fail; bytes of 0x80
            // and above pass.
            const bool printable = std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20; });
            if (text.size() > MaxNickname || !printable || text.find('/') != std::string::npos) return std::nullopt;
            return text;
        },
        "a nickname of at most 32 characters, without /");
    r.Text("lobby", "account", s.Lobby.Account);
    r.Text("lobby", "password", s.Lobby.Password);
    r.Text("lobby", "ca_file", s.Lobby.CaFile);

    // Player 2's keys give way first; both players' when that is not enough.
    if (const auto conflict = FindConflict(s)) {
        // Player 2's keys are reset first and the check runs again; only if a clash remains are
        // player 1's reset too.
        s.Player2.Keys = UserSettings::DefaultControls(2).Keys;
        const bool both = FindConflict(s).has_value();
        if (both) s.Player1.Keys = UserSettings::DefaultControls(1).Keys;
        // Only the first clash found is named, with whose keys were reset.
        problems.push_back(*conflict + (both ? "; both players' keys are the defaults"
                                             : "; player 2's keys are the defaults"));
    }
    return s;
}

void WriteSettings(const UserSettings& s, IniDocument& doc) {
    const auto choice = [](bool value, const char* no, const char* yes) { return value ? yes : no; };
    doc.Set("talvara", "version", std::to_string(SettingsVersion));
    doc.Set("display", "fullscreen", choice(s.Display.Fullscreen, "no", "yes"));
    doc.Set("display", "window_scale", std::to_string(s.Display.WindowScale));
    doc.Set("display", "scaling", choice(s.Display.IntegerScaling, "fit", "integer"));
    doc.Set("display", "vsync", choice(s.Display.Vsync, "off", "on"));
    for (int player : {1, 2}) {
        const PlayerControls& c = player == 1 ? s.Player1 : s.Player2;
        const std::string section = Section(player);
        doc.Set(section, "device", choice(c.Pad, "keyboard", "pad"));
        for (int i = 0; i < ControlCount; ++i) doc.Set(section, ControlName(Control(i)), KeyName(c.Keys[i]));
        // The pad keys are set in a different order from the key list, but each is read back by
        // its name, so reading does not depend on the order.
        for (Control control : {Control::Punch, Control::Kick, Control::Pause, Control::Left, Control::Right,
                                Control::Up, Control::Down})
            doc.Set(section, PadKey(control), std::to_string(c.PadButton(control)));
        doc.Set(section, "pad_id", c.PadId);
        doc.Set(section, "pad_name", c.PadName);
    }
    doc.Set("online", "address", s.Online.Address);
    // No delay is written as "auto", the word the reader maps back to none.
    doc.Set("online", "input_delay", s.Online.InputDelay ? std::to_string(*s.Online.InputDelay) : "auto");
    doc.Set("lobby", "server", s.Lobby.Server);
    doc.Set("lobby", "room", s.Lobby.Room);
    doc.Set("lobby", "nickname", s.Lobby.Nickname);
    doc.Set("lobby", "account", s.Lobby.Account);
    doc.Set("lobby", "password", s.Lobby.Password);
    doc.Set("lobby", "ca_file", s.Lobby.CaFile);
    doc.Set("traversal", "stun", s.Traversal.Stun);
    doc.Set("traversal", "turn", s.Traversal.Turn);
    doc.Set("traversal", "turn_user", s.Traversal.TurnUser);
    doc.Set("traversal", "turn_password", s.Traversal.TurnPassword);
}

}  // namespace talvara::settings
