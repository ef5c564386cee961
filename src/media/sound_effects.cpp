/*
 * Loads a WAV file into a new sound buffer: the bytes are read up to the size limit, parsed for
 * the format and samples, and handed to the device.
 */
#include "media/sound_effects.h"

#include "media/wave_parser.h"
#include "platform/error_report.h"
#include "platform/file_bytes.h"
#include "platform/program_folder.h"

namespace talvara {

void LoadWaveToDSB(const std::string& FichierSon, platform::SoundDevice& DSound,
                   std::shared_ptr<platform::SoundBuffer>& Buffer) {
    const std::vector<uint8_t> bytes =
        platform::ReadFileBytes(FindBesideProgram(FichierSon), MaxWaveFileBytes);
    const WaveParse wave = ParseWave(bytes.data(), bytes.size());
    if (!wave.Ok) throw platform::ErrorReport(FichierSon + ": " + wave.Problem);
    auto buffer = DSound.CreateBuffer(wave.Format, bytes.data() + wave.SamplesOffset, wave.SamplesBytes);
    if (!buffer) throw platform::ErrorReport(FichierSon + ": the sound device cannot play this format");
    // The slot is assigned only after both checks pass, so any throw leaves the previous buffer in
    // it.
    Buffer = std::move(buffer);
}

}  // namespace talvara
