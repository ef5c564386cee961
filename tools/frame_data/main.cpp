// Frame data of every fighter's attacks, measured on the real game: each attack is played once
// against a standing dummy in training, headless, and read from the pass records' frame meter.
// Usage: frame_data TALVARA_EXE [--check FILE | --write FILE]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/module1.h"

namespace {
namespace Module1 = talvara::Module1;

// One attack's keys, fed to the game by Script at fixed offsets inside its case.
struct Attack {
    const char* Name;
    const char* Held;     // keys held before the press, released after it ("" for none)
    const char* Pressed;  // keys pressed for one pass
    bool Projectile = false;
    bool Blocked = false;  // against a dummy that guards
};

// Script and Table both walk this array, and case i starts at 100 + i × CaseMs, so reordering
// moves a row together with its script.
const Attack Attacks[] = {
    {"punch", "", "COMMA"},
    {"kick", "", "PERIOD"},
    {"crouching punch", "S", "COMMA"},
    {"crouching kick", "S", "PERIOD"},
    {"jump kick", "", "W PERIOD"},
    {"projectile", "", "A COMMA PERIOD", true},
    {"projectile", "", "A COMMA PERIOD", true, true},
};
// Length of one case in script time; with seven attacks the run lasts until 100 + 7 × 2500 =
// 17600.
constexpr int CaseMs = 2500;

// One value of a trace line by its key: a number, a word, or null.
std::string Value(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":";
    const size_t at = line.find(tag);
    // A missing key gives an empty string, which the stoi and stoll callers turn into an
    // exception.
    if (at == std::string::npos) return {};
    size_t from = at + tag.size();
    // Quoted values come back without their quotes; others run to the next comma or closing brace.
    if (line[from] == '"') {
        const size_t end = line.find('"', from + 1);
        return line.substr(from + 1, end - from - 1);
    }
    const size_t end = line.find_first_of(",}", from);
    return line.substr(from, end - from);
}

// One pass record inside a case, holding only the fields Row needs.
struct Pass {
    int N;
    int64_t T;
    std::string Phase;  // the attacker's meter phase
    std::string DummyPhase;
    bool Thrown;  // the attacker's projectile flies
    std::string Advantage;
    int Hits;
};

// Builds the input script for one run, each line a time and then a command.
std::string Script(int side) {
    std::ostringstream script;
    // The player's fighter on the right: the dummy takes the left.
    if (side == 2) script << "60 train reset swap\n";
    // The walking key toward the dummy, which differs by side.
    const char* forward = side == 1 ? "D" : "A";
    int64_t at = 100;
    for (const Attack& a : Attacks) {
        // Every case begins by resetting positions, so one case's outcome does not carry into the
        // next.
        script << at << " train reset left\n"
               << at << " train dummy " << (a.Blocked ? "block" : "stand") << "\n";
        // Melee from 10 to 12 px; the projectile from the corner's 60 px, so that it flies.
        if (!a.Projectile)
            script << at + 50 << " down " << forward << "\n" << at + 450 << " up " << forward << "\n";
        // Held keys go down at +500, the attack keys at +600, and both come up at +617, about one
        // pass at 60 a second later; Row ignores passes before +600.
        std::istringstream held(a.Held), pressed(a.Pressed);
        for (std::string key; held >> key;) script << at + 500 << " down " << key << "\n";
        for (std::string key; pressed >> key;) script << at + 600 << " down " << key << "\n";
        std::istringstream again(a.Pressed);
        for (std::string key; again >> key;) script << at + 617 << " up " << key << "\n";
        std::istringstream heldAgain(a.Held);
        for (std::string key; heldAgain >> key;) script << at + 617 << " up " << key << "\n";
        at += CaseMs;
    }
    return script.str();
}

// Runs the game once for one fighter and side and returns only its pass records.
std::vector<std::string> Run(const std::string& exe, const std::string& code, int side) {
    // A directory per process, also given to the game as its config directory, keeps runs apart
    // from the user's settings and from each other.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("talvara-frame-data-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "script").string(), trace = (dir / "trace").string();
    std::ofstream(script) << Script(side);
    const int64_t until = 100 + CaseMs * static_cast<int64_t>(std::size(Attacks));
    // Paths and the executable are single-quoted for the shell; the game's own output is
    // discarded, so only the trace is read.
    const std::string command = "TALVARA_CONFIG_DIR='" + dir.string() + "' '" + exe +
                                "' --headless --fight " + code + " n --training --until " +
                                std::to_string(until) + " --script '" + script + "' --trace '" + trace +
                                "' >/dev/null 2>&1";
    // Any non-zero status from the shell stops the whole table.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the game failed: " + command);
    std::vector<std::string> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"ev\":\"pass\"") != std::string::npos) lines.push_back(line);
    std::filesystem::remove_all(dir);
    return lines;
}

// Turns one case's passes into a Markdown row; `from` must equal the case's start time in Script.
std::string Row(const Attack& a, int side, const std::vector<std::string>& lines, int64_t from) {
    const std::string player = side == 1 ? "Player1" : "Player2";
    std::vector<Pass> passes;
    for (const std::string& line : lines) {
        const int64_t t = std::stoll(Value(line, "t"));
        // Only passes from the key press to the end of the case count, so index 0 is the first
        // pass of the attack window.
        if (t < from + 600 || t >= from + CaseMs) continue;
        // Values are looked up from the meter onward, so the players' keys match the meter's
        // entries and not earlier fields of the same name; ComboHits likewise after LastHit.
        const size_t meter = line.find("\"Meter\":");
        const std::string meterText = line.substr(meter);
        passes.push_back({std::stoi(Value(line, "n")), t, Value(meterText, player),
                          Value(meterText, side == 1 ? "Player2" : "Player1"),
                          Value(line, player + "ProjectileInFlight") == "true", Value(meterText, "Advantage"),
                          std::stoi(Value(line.substr(line.find("\"LastHit\":")), "ComboHits"))});
    }
    auto at = [&](auto test) {
        for (size_t i = 0; i < passes.size(); ++i)
            if (test(passes[i])) return static_cast<int>(i);
        return -1;
    };
    // Indices count passes, so their differences are frame counts: start 2, first 7, last 9 and
    // end 20 give start-up 5, active 3, recovery 11.
    const int start = at([](const Pass& p) { return p.Phase != "idle"; });
    if (start < 0) return "| " + std::string(a.Name) + " | did not start | | | | |";
    // For a projectile the hit moment is the throw, and it has no active run.
    const int first = a.Projectile ? at([](const Pass& p) { return p.Thrown; })
                                   : at([](const Pass& p) { return p.Phase == "active"; });
    int last = first;
    while (!a.Projectile && last + 1 < static_cast<int>(passes.size()) && passes[last + 1].Phase == "active")
        ++last;
    int end = last;
    while (end + 1 < static_cast<int>(passes.size()) && passes[end + 1].Phase != "idle") ++end;
    const int advantageAt = at([](const Pass& p) { return p.Advantage != "null" && !p.Advantage.empty(); });
    // Counts as a hit when the last pass of the case still shows combo hits.
    const bool hit = !passes.empty() && passes.back().Hits > 0;
    std::string advantage = "-";
    if (advantageAt >= 0) {
        // The meter's advantage is negated on side 2 before it is printed with a sign.
        const int value = std::stoi(passes[advantageAt].Advantage) * (side == 1 ? 1 : -1);
        advantage = (value > 0 ? "+" : "") + std::to_string(value);
    }
    if (a.Projectile) {
        // The projectile flies on after the throw: the thrower is free at the end of its throw, the
        // dummy once its reaction to the projectile is over.
        const int struck =
            at([&](const Pass& p) { return p.DummyPhase == "hit" || p.DummyPhase == "block"; });
        // Walks from the first struck pass to the dummy's first idle one; stays -1 if the
        // projectile never struck.
        int dummyFree = struck;
        while (dummyFree >= 0 && dummyFree < static_cast<int>(passes.size()) &&
               passes[dummyFree].DummyPhase != "idle")
            ++dummyFree;
        advantage = "-";
        if (struck >= 0 && dummyFree < static_cast<int>(passes.size())) {
            // end + 1 is the thrower's first idle pass: thrower idle at 30 and dummy at 34 gives
            // +4. With no struck pass, or no idle dummy before the case ends, the figure stays
            // "-".
            const int value = dummyFree - (end + 1);
            advantage = (value > 0 ? "+" : "") + std::to_string(value);
        }
    }
    std::ostringstream row;
    // Unblocked cases fill "on hit" (or "miss"), blocked ones fill "on block"; the other column is
    // "-".
    row << "| " << a.Name << " | " << (first < 0 ? "-" : std::to_string(first - start)) << " | "
        << (a.Projectile ? "-" : std::to_string(last - first + 1)) << " | " << end - last << " | "
        << (a.Blocked ? "-"
            : hit     ? advantage
                      : "miss")
        << " | " << (a.Blocked ? advantage : "-") << " |";
    return row.str();
}

// Builds the whole document: nine fighter slots, each on both sides, with one game run per side
// covering every attack.
std::string Table(const std::string& exe) {
    std::ostringstream doc;
    doc << "# Frame data\n\n"
           "Made by `tools/frame_data` from the game itself: each attack is played once, from 10 to 12 px "
           "away (the projectile from 60 px), against a standing training dummy (for the projectile's guard, "
           "a dummy that holds back), "
           "headless, and read from the pass records' frame meter. A test checks that this table still "
           "matches the game; after a change to the fighters run `build/bin/frame_data build/game/talvara "
           "--write docs/frame-data.md`.\n\n"
           "All figures are passes (60 a second). Start-up: the passes before the hit moment (for the "
           "projectile, before it is thrown). Active: the passes at the hit moment. Recovery: the passes "
           "after it until the fighter is idle again. On hit, on block: the passes the attacker is free "
           "before the dummy once both are idle again (negative: after); for the projectile, from the end of "
           "the throw to the end of the dummy's reaction to it. Only projectiles can be guarded; "
           "`-` where a figure does not apply.\n";
    for (int slot = 0; slot < 9; ++slot) {
        const std::string code = Module1::CodeOfSlot(slot);
        doc << "\n## " << Module1::DisplayNameOfSlot(slot) << " (`" << code << "`)\n";
        for (int side = 1; side <= 2; ++side) {
            const std::vector<std::string> lines = Run(exe, code, side);
            doc << "\n"
                << (side == 1 ? "On the left" : "On the right") << ":\n\n"
                << "| attack | start-up | active | recovery | on hit | on block |\n"
                << "|---|---|---|---|---|---|\n";
            // Must match Script's first case time, and step by the same CaseMs.
            int64_t from = 100;
            for (const Attack& a : Attacks) {
                doc << Row(a, side, lines, from) << "\n";
                from += CaseMs;
            }
        }
    }
    return doc.str();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[2]) != "--check" && std::string(argv[2]) != "--write")) {
        std::cerr << "usage: frame_data TALVARA_EXE --check FILE | --write FILE\n";
        return 2;
    }
    try {
        // The table is measured in full before the file is opened, so a failed run leaves FILE as
        // it was.
        const std::string table = Table(argv[1]);
        if (std::string(argv[2]) == "--write") {
            std::ofstream(argv[3]) << table;
            return 0;
        }
        std::ifstream in(argv[3]);
        // A missing file reads as empty and so counts as a mismatch.
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The comparison is byte for byte, whitespace included.
        if (kept == table) return 0;
        std::cerr << argv[3] << " no longer matches the game; the game's table:\n" << table;
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "frame_data: " << error.what() << "\n";
        return 1;
    }
}
