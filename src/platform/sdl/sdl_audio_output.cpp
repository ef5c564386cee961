/*
 * Keeps one mixer output for the whole process in a function-local static. OpenSdlAudio starts the
 * audio subsystem and device and sizes the channel table, PlayToEnd puts each chunk on a free
 * channel and holds its samples there, and CloseSdlAudio halts all sound, drops the held samples
 * and frees the music. Finished channels are let go only when a new sound looks for a free one, so
 * samples can outlive their playback until then.
 */
#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>

namespace talvara::platform {
namespace {

constexpr int OutputRate = 44100;
constexpr int OutputChunkFrames = 1024;  // about 23 ms: an effect starts within the frame after its pass
constexpr int FirstChannels = 16;

struct AudioOutput {
    bool Open = false;
    // Grows by one on each successful opening and is never reset, so a close followed by a new
    // open gives a new value.
    unsigned Opening = 0;
    // What each channel plays, held until the channel has finished. Only the main thread starts
    // channels and looks here; the mixer thread is asked through Mix_Playing, which locks.
    std::vector<std::shared_ptr<MixedSamples>> Channels;
    Mix_Music* Music = nullptr;
};

AudioOutput& Output() {
    static AudioOutput output;
    return output;
}

// Lets go of the samples of channels that have finished.
void CollectFinished(AudioOutput& output) {
    for (size_t channel = 0; channel < output.Channels.size(); ++channel)
        if (output.Channels[channel] && !Mix_Playing(static_cast<int>(channel)))
            output.Channels[channel].reset();
}

int FreeChannel(AudioOutput& output) {
    CollectFinished(output);
    for (size_t channel = 0; channel < output.Channels.size(); ++channel)
        if (!output.Channels[channel]) return static_cast<int>(channel);
    // With every channel held, the count doubles: 16 channels asks for 32, and the result is 16,
    // the first new channel.
    const int first = static_cast<int>(output.Channels.size());
    const int count = Mix_AllocateChannels(2 * first);
    // No more channels than before means the mixer could not grow, so no channel is free.
    if (count <= first) return -1;
    output.Channels.resize(static_cast<size_t>(count));
    return first;
}

}  // namespace

MixedSamples::MixedSamples(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    // allocated = 0 keeps the mixer from freeing abuf, which points into bytes_ and lives as long
    // as this object.
    chunk_.allocated = 0;
    chunk_.abuf = bytes_.data();
    chunk_.alen = static_cast<Uint32>(bytes_.size());
    chunk_.volume = MIX_MAX_VOLUME;
}

bool OpenSdlAudio() {
    AudioOutput& output = Output();
    if (output.Open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudioDevice(OutputRate, AUDIO_S16SYS, 2, OutputChunkFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MID);
    // The table is sized by what the mixer actually allocated, not by the number asked for.
    output.Channels.assign(static_cast<size_t>(Mix_AllocateChannels(FirstChannels)), nullptr);
    output.Open = true;
    ++output.Opening;
    return true;
}

void CloseSdlAudio() {
    AudioOutput& output = Output();
    if (!output.Open) return;
    // Halting first stops the mixer from reading the chunks before clearing the table drops the
    // references held here.
    Mix_HaltChannel(-1);
    output.Channels.clear();
    SetSdlMusic(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output.Open = false;
}

unsigned SdlAudioOpening() {
    return Output().Opening;
}

bool PlayToEnd(std::shared_ptr<MixedSamples> samples) {
    AudioOutput& output = Output();
    if (!output.Open) return false;
    const int channel = FreeChannel(output);
    // The samples are stored only once the mixer confirms the same channel; on failure this copy
    // of the pointer is simply dropped.
    if (channel < 0 || Mix_PlayChannel(channel, samples->Chunk(), 0) != channel) return false;
    output.Channels[static_cast<size_t>(channel)] = std::move(samples);
    return true;
}

void SetSdlMusic(Mix_Music* music) {
    AudioOutput& output = Output();
    // Setting the music already loaded does nothing, so it is not freed while still in use.
    if (output.Music == music) return;
    if (output.Music) Mix_FreeMusic(output.Music);
    output.Music = music;
}

Mix_Music* SdlMusic() {
    return Output().Music;
}

}  // namespace talvara::platform
