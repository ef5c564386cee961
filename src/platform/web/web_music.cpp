/*
 * Plays the fight's music on the page. Open checks that the file exists, then names its rendered
 * .ogg to the page. Later commands go through MusicPlayerState, whose chosen action becomes one
 * page call. Close tells the page only if a piece was loaded.
 */
#include "platform/web/web_music.h"

#include <emscripten.h>

#include <filesystem>

#include "platform/music_player_state.h"

EM_JS(void, talvara_music, (const char* call, const char* piece), {
    const page = globalThis.talvaraPage;
    if (page) page.music(UTF8ToString(call), UTF8ToString(piece));
});

namespace talvara::platform::web {
namespace {

// Actions with no page call give null, and Command then sends nothing.
const char* CallOf(MusicPlayerState::Action action) {
    switch (action) {
        case MusicPlayerState::Action::Start:
            return "play";
        case MusicPlayerState::Action::Resume:
            return "resume";
        case MusicPlayerState::Action::Pause:
            return "pause";
        case MusicPlayerState::Action::Halt:
            return "stop";
        default:
            return nullptr;
    }
}

// One piece at a time, played once; a piece that is not in the program folder is silence, as on
// the desktop.
class WebMusicDevice : public MusicDevice {
public:
    ~WebMusicDevice() override { Close(); }

    void Command(const std::string& command, const std::string& file) override {
        if (command == "Open") return Open(file);
        if (command == "Close") return Close();
        // Without an open piece, every command but Open and Close is dropped and the state is not
        // consulted.
        if (!loaded_) return;
        if (const char* call = CallOf(state_.Take(command))) talvara_music(call, "");
    }

private:
    void Open(const std::string& file) {
        Close();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return;
        // Only the file's stem is kept: "midi/battle.mid" gives "music/battle.ogg".
        const std::string piece = "music/" + std::filesystem::path(file).stem().string() + ".ogg";
        talvara_music("open", piece.c_str());
        loaded_ = true;
        state_.Opened();
    }

    void Close() {
        if (loaded_) talvara_music("close", "");
        loaded_ = false;
    }

    bool loaded_ = false;
    MusicPlayerState state_;
};

}  // namespace

std::unique_ptr<MusicDevice> CreateWebMusicDevice() {
    return std::make_unique<WebMusicDevice>();
}

}  // namespace talvara::platform::web
