#pragma once
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace talvara::platform {

// The one mixer output of the program, shared by the fight's effects and its music. It opens on
// first use, so that a game that never fights never touches the sound card.
bool OpenSdlAudio();  // false when no audio device can be opened
// Stops every sound and closes the output. Sounds and music still held elsewhere stay harmless.
void CloseSdlAudio();
// Counts the openings: a sound made under an earlier opening no longer belongs to the mixer.
unsigned SdlAudioOpening();

// Samples already in the output's format, as one chunk for the mixer.
class MixedSamples {
public:
    explicit MixedSamples(std::vector<uint8_t> bytes);
    MixedSamples(const MixedSamples&) = delete;
    MixedSamples& operator=(const MixedSamples&) = delete;
    Mix_Chunk* Chunk() { return &chunk_; }
    bool Empty() const { return bytes_.empty(); }

private:
    std::vector<uint8_t> bytes_;
    Mix_Chunk chunk_{};
};

// Plays `samples` once on a channel of its own, adding channels when all are busy, so that no
// effect cuts another short. The samples stay alive until their channel has finished, even when
// the caller drops them at once.
bool PlayToEnd(std::shared_ptr<MixedSamples> samples);

// The piece of music now loaded: at most one, since the mixer has a single music stream. Setting
// another frees the one before.
void SetSdlMusic(Mix_Music* music);
Mix_Music* SdlMusic();

}  // namespace talvara::platform
