/*
 * Fixed script text and sh launchers for headless lobby tests. Each launcher runs a shell snippet,
 * then execs the remaining words, which are the game command, as "$@".
 */
#include "support/lobby_scripts.h"

namespace talvara::testing {

const std::string ToLobby =
    "300 tap ENTER\n600 tap DOWN\n700 tap LEFT\n800 tap ENTER\n"
    "1000 tap DOWN\n1100 tap DOWN\n1200 tap DOWN\n1400 tap ENTER\n"
    "open:Online1\n+400 tap DOWN\n+100 tap ENTER\n";
// Differs from ToLobby only in its next-to-last tap: RIGHT where ToLobby has DOWN, before the
// final ENTER.
const std::string ToJoin =
    "300 tap ENTER\n600 tap DOWN\n700 tap LEFT\n800 tap ENTER\n"
    "1000 tap DOWN\n1100 tap DOWN\n1200 tap DOWN\n1400 tap ENTER\n"
    "open:Online1\n+400 tap RIGHT\n+100 tap ENTER\n";
const std::string HostFight = "open:Start1\n+300 tap ENTER\npass:120 tap ESC\n+50 tap ENTER\nopen:Start1\n+500 end\n";
const std::string JoinFight = "open:Start1\n+300 tap ENTER\nopen:Start1\n+500 end\n";

std::vector<std::string> ShareTrace(const std::string& trace) {
    // $PWD is the game's temporary work folder, because RunGame changes into it before the
    // launcher runs.
    return {"sh", "-c", "ln -s \"$PWD/trace.jsonl\" '" + trace + "'; exec \"$@\"", "share-trace"};
}

std::vector<std::string> AfterTheMatchBegins(const std::string& trace) {
    return {"sh", "-c",
            "until grep -q '\"kind\":\"match\"' '" + trace + "' 2>/dev/null; do sleep 0.05; done; exec \"$@\"",
            "after-match"};
}

// Polls every 0.05 seconds for six capital letters after "code":, writes one +60 tap line per
// letter with the letter's character code as the key, and inserts those lines after the "# the
// code" line of script.txt.
std::vector<std::string> TypeCodeFrom(const std::string& trace) {
    return {"sh", "-c",
            "until code=$(sed -n 's/.*\"code\":\"\\([A-Z]\\{6\\}\\)\".*/\\1/p' '" + trace +
                "' 2>/dev/null) && [ -n \"$code\" ]; do sleep 0.05; done; "
                "for c in $(echo \"$code\" | fold -w1); do printf '+60 tap %d\\n' \"'$c\"; done > typed.txt; "
                "sed -i '/^# the code$/r typed.txt' script.txt; exec \"$@\"",
            "type-code"};
}

}  // namespace talvara::testing
