#include <SDL.h>

#include <filesystem>

#include "platform/music_player_state.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_devices.h"

namespace talvara::platform {
namespace {

// The General MIDI soundfont for FluidSynth. Debian's default-GM link may point at a font that is
// not installed, so the font the game depends on comes first and every candidate must really exist.
std::string SoundFont() {
    if (const char* chosen = SDL_getenv("SDL_SOUNDFONTS"); chosen && *chosen) return chosen;
    for (const char* candidate :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return std::filesystem::canonical(candidate, ec).string();
    }
    return {};
}

// One piece at a time, played once. Nothing fails loudly: without a device or a file the fight is silent.
class SdlMusicDevice : public MusicDevice {
public:
    ~SdlMusicDevice() override { Close(); }

    void Command(const std::string& command, const std::string& file) override {
        if (command == "Open") return Open(file);
        if (command == "Close") return Close();
        if (!Loaded()) return;
        switch (state_.Take(command)) {
            case MusicPlayerState::Action::Start:
                if (Mix_PlayMusic(music_, 1) != 0) state_.StartFailed();
                break;
            case MusicPlayerState::Action::Resume:
                Mix_ResumeMusic();
                break;
            case MusicPlayerState::Action::Pause:
                Mix_PauseMusic();
                break;
            case MusicPlayerState::Action::Halt:
                Mix_HaltMusic();
                break;
            case MusicPlayerState::Action::None:
                break;
        }
    }

private:
    // Loaded afresh for every opening: a halted piece started again would play twice over.
    void Open(const std::string& file) {
        Close();
        if (!OpenSdlAudio()) return;
        const std::string font = SoundFont();
        Mix_SetSoundFonts(font.empty() ? nullptr : font.c_str());
        music_ = Mix_LoadMUS(file.c_str());
        if (!music_) return;
        SetSdlMusic(music_);
        opening_ = SdlAudioOpening();
        state_.Opened();
    }

    void Close() {
        if (Loaded()) SetSdlMusic(nullptr);
        music_ = nullptr;
    }

    // Still the mixer's piece: not replaced by another device, not gone with a closed output.
    bool Loaded() const { return music_ && opening_ == SdlAudioOpening() && SdlMusic() == music_; }

    Mix_Music* music_ = nullptr;
    unsigned opening_ = 0;
    MusicPlayerState state_;
};

}  // namespace

std::unique_ptr<MusicDevice> CreateSdlMusicDevice() {
    return std::make_unique<SdlMusicDevice>();
}

}  // namespace talvara::platform
