/*
 * Renders a MIDI file to interleaved float stereo with FluidSynth. The settings come first, then a
 * synth built from them, then a player driving that synth. Each is held by a unique_ptr, so they
 * are freed in reverse order. When one channel is chosen, a playback callback drops the other
 * channels' note-ons. Blocks are pulled from the synth until the player stops, then for a fixed
 * tail.
 */
#include "music_render.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace talvara::asset_report {
namespace {
constexpr double TailSeconds = 2;  // the reverb's ring after the last note
constexpr int BlockFrames = 1024;

// Lets unique_ptr free each FluidSynth object with its own C delete function.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void FreeSettings(fluid_settings_t* s) {
    delete_fluid_settings(s);
}
void FreeSynth(fluid_synth_t* s) {
    delete_fluid_synth(s);
}
void FreePlayer(fluid_player_t* p) {
    delete_fluid_player(p);
}

struct PartFilter {
    fluid_synth_t* Synth;
    int Channel;
};
// Every event but the notes of the other channels goes on, so each part keeps its set-up.
int PassOneChannel(void* data, fluid_midi_event_t* event) {
    const auto* filter = static_cast<const PartFilter*>(data);
    const bool noteOn = fluid_midi_event_get_type(event) == 0x90;
    // Only the note-on type is tested, so other channels' note-offs pass too. A dropped event
    // reports FLUID_OK, so playback goes on.
    if (noteOn && fluid_midi_event_get_channel(event) != filter->Channel) return FLUID_OK;
    return fluid_synth_handle_midi_event(filter->Synth, event);
}
}  // namespace

std::string GameSoundFont() {
    // A non-empty SDL_SOUNDFONTS is used as given. Otherwise the first candidate that is a regular
    // file wins, and an empty string comes back when none is, which RenderMidi refuses.
    if (const char* chosen = std::getenv("SDL_SOUNDFONTS"); chosen && *chosen) return chosen;
    for (const char* candidate :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
        std::error_code ec;
        // The error_code form turns a filesystem error into a skipped candidate instead of a
        // throw.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

StereoAudio RenderMidi(const std::string& midiPath, const std::string& soundFont, double gain,
                       int onlyChannel) {
    // Its notes on the soundfont's quirks would bury the figures; errors still show.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, FreeSettings>> settings(new_fluid_settings());
    // Rendering at RenderRate keeps frame counts in step with the seconds that the measures
    // multiply by RenderRate.
    fluid_settings_setnum(settings.get(), "synth.sample-rate", RenderRate);
    fluid_settings_setnum(settings.get(), "synth.gain", gain);
    std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, FreeSynth>> synth(new_fluid_synth(settings.get()));
    if (!synth) throw std::runtime_error("FluidSynth cannot start");
    if (soundFont.empty() || fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error("cannot load the soundfont '" + soundFont + "'");
    std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, FreePlayer>> player(
        new_fluid_player(synth.get()));
    if (!fluid_is_midifile(midiPath.c_str()) || fluid_player_add(player.get(), midiPath.c_str()) != FLUID_OK)
        throw std::runtime_error(midiPath + ": not a MIDI file FluidSynth can play");
    PartFilter filter{synth.get(), onlyChannel};
    if (onlyChannel != AllChannels) fluid_player_set_playback_callback(player.get(), PassOneChannel, &filter);
    fluid_player_play(player.get());

    StereoAudio audio;
    size_t tail = static_cast<size_t>(TailSeconds * RenderRate);
    std::vector<float> left(BlockFrames), right(BlockFrames);
    // The tail counts down only once the player is seen stopped, one block per pass, so the output
    // is always whole blocks. A 2-second tail of 88200 frames takes 87 more blocks, which is 89088
    // frames.
    while (tail > 0) {
        if (fluid_player_get_status(player.get()) != FLUID_PLAYER_PLAYING)
            tail -= std::min<size_t>(tail, BlockFrames);
        // Left and right come out in separate buffers with stride 1 and are interleaved below to
        // match StereoAudio.
        fluid_synth_write_float(synth.get(), BlockFrames, left.data(), 0, 1, right.data(), 0, 1);
        for (size_t i = 0; i < BlockFrames; ++i) {
            audio.Samples.push_back(left[i]);
            audio.Samples.push_back(right[i]);
        }
    }
    return audio;
}

}  // namespace talvara::asset_report
