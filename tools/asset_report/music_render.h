#pragma once
#include <string>
#include <vector>

// A MIDI file heard the way the game's mixer hears it: FluidSynth with the game's soundfont and gain.
namespace talvara::asset_report {

constexpr int RenderRate = 44100;
// The mixer sets FluidSynth's gain to volume x 1.2 / 128, and the game plays music at full volume.
constexpr double GameMusicGain = 1.2;

// Interleaved left and right, full scale at +-1 (values beyond it are what the mixer cuts off).
struct StereoAudio {
    std::vector<float> Samples;
    size_t Frames() const { return Samples.size() / 2; }
};

// The soundfont the game picks: SDL_SOUNDFONTS if set, else the first installed of its candidates.
std::string GameSoundFont();

constexpr int AllChannels = -1;
// The whole piece and its reverb tail; with `onlyChannel` (0-15) only that channel's notes sound,
// so one part can be heard alone in its place in the mix. Throws std::runtime_error naming the
// file when FluidSynth cannot load it or the soundfont.
StereoAudio RenderMidi(const std::string& midiPath, const std::string& soundFont, double gain,
                       int onlyChannel = AllChannels);

}  // namespace talvara::asset_report
