#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdl/sdl_devices.h"
#include "sdl_audio_capture.h"

namespace talvara {
namespace {

using testing::AudioCapture;
using testing::TempDir;
using testing::ToneLevel;

constexpr double LowHz = 261.63;   // middle C, key 60
constexpr double HighHz = 369.99;  // F sharp above it, key 66: not a harmonic of the first

// A flute holding key 60 for four seconds, then key 66 for one second.
void WriteTwoNotePiece(const std::string& path) {
    const std::vector<uint8_t> track = {
        0x00, 0xC0, 73,              // flute
        0x00, 0x90, 60,   100,       // key 60 on
        0x9E, 0x00, 0x80, 60,   64,  // four seconds later (3840 ticks at 120 bpm), off
        0x00, 0x90, 66,   100,       // key 66 on
        0x87, 0x40, 0x80, 66,   64,  // a second later, off
        0x00, 0xFF, 0x2F, 0x00,      // end of track
    };
    // Format 0, one track, 480 ticks to the beat.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};
    const uint8_t trackHeader[] = {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(track.size())};
    file.insert(file.end(), std::begin(trackHeader), std::end(trackHeader));
    file.insert(file.end(), track.begin(), track.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

enum class Heard { Silence, Low, High, Other };

std::vector<Heard> Listen(const std::vector<float>& mix, int rate, size_t block) {
    std::vector<Heard> heard;
    for (size_t at = 0; at + block <= mix.size(); at += block) {
        const float low = ToneLevel(mix, at, block, LowHz, rate),
                    high = ToneLevel(mix, at, block, HighHz, rate);
        float peak = 0;
        for (size_t i = at; i < at + block; ++i) peak = std::max(peak, std::abs(mix[i]));
        if (peak < 0.001f)
            heard.push_back(Heard::Silence);
        else if (low > 2 * high && low > 0.005f)
            heard.push_back(Heard::Low);
        else if (high > 2 * low && high > 0.005f)
            heard.push_back(Heard::High);
        else
            heard.push_back(Heard::Other);
    }
    return heard;
}

// What was heard, block by block, as runs: "S12 L30 H4" (silence, low, high, other).
std::string Runs(const std::vector<Heard>& heard) {
    std::string text;
    for (size_t at = 0; at < heard.size();) {
        size_t end = at;
        while (end < heard.size() && heard[end] == heard[at]) ++end;
        text += std::string(text.empty() ? "" : " ") + "SLHO"[static_cast<int>(heard[at])] + std::to_string(end - at);
        at = end;
    }
    return text;
}

// Paused early in the first note, the piece must resume where it stopped: the first note sounds four
// seconds in all, split around a silence, and the second note comes only after it. The note is long
// so that the pause still falls inside it however long a busy machine keeps this thread from
// issuing it while the sound goes on being written.
TEST(SdlMusic, PauseFallsSilentAndPlayResumesWhereItPaused) {
    AudioCapture capture;
    TempDir dir;
    WriteTwoNotePiece(dir.File("Music-t.mid"));
    auto music = platform::CreateSdlMusicDevice();
    music->Command("Open", dir.File("Music-t.mid"));
    capture.NoteFormat();
    ASSERT_GT(capture.Rate(), 0) << "no audio output: " << SDL_GetError();
    // The commands come at moments of the written sound, however busy the machine is.
    music->Command("Play", "");
    capture.WaitForMore(0.5);
    music->Command("Pause", "");
    capture.WaitForMore(0.6);
    music->Command("Play", "");
    capture.WaitForMore(6.0);  // past the piece's end: where the stop lands changes nothing
    music->Command("Stop", "");
    music->Command("Close", "");

    const size_t block = 1024;
    const double blockSeconds = static_cast<double>(block) / capture.Rate();
    const std::vector<Heard> heard = Listen(capture.Finish(), capture.Rate(), block);
    const auto firstSound =
        std::find_if(heard.begin(), heard.end(), [](Heard h) { return h != Heard::Silence; });
    ASSERT_NE(firstSound, heard.end()) << "the piece was never heard";

    // The pause: the longest silence after the piece began.
    auto pauseBegin = heard.end(), pauseEnd = heard.end();
    for (auto at = firstSound; at != heard.end();) {
        if (*at != Heard::Silence) {
            ++at;
            continue;
        }
        auto end = std::find_if(at, heard.end(), [](Heard h) { return h != Heard::Silence; });
        if (end != heard.end() && (pauseBegin == heard.end() || end - at > pauseEnd - pauseBegin))
            pauseBegin = at, pauseEnd = end;
        at = end;
    }
    ASSERT_NE(pauseBegin, heard.end()) << "no silence while paused: " << Runs(heard);
    EXPECT_GT((pauseEnd - pauseBegin) * blockSeconds, 0.3);

    const double lowBefore = std::count(firstSound, pauseBegin, Heard::Low) * blockSeconds;
    const double lowAfter = std::count(pauseEnd, heard.end(), Heard::Low) * blockSeconds;
    EXPECT_EQ(std::count(firstSound, pauseBegin, Heard::High), 0);
    EXPECT_GT(lowBefore, 0.2);
    EXPECT_GT(lowAfter, 0.2);
    EXPECT_NEAR(lowBefore + lowAfter, 4.0, 0.15);
    // The piece ends before the stop, so the second note is heard whole, with its release.
    const double high = std::count(pauseEnd, heard.end(), Heard::High) * blockSeconds;
    EXPECT_GE(high, 0.95) << Runs(heard);
    EXPECT_LE(high, 1.4) << Runs(heard);
}

// A missing piece or commands in an odd order are silence, never a failure; a fresh "Open" then
// plays, and the device takes its music with it when it goes.
TEST(SdlMusic, MissingFileAndStrayCommandsStaySilent) {
    testing::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    WriteTwoNotePiece(dir.File("Music-n.mid"));
    {
        auto music = platform::CreateSdlMusicDevice();
        for (const char* command : {"Play", "Pause", "Stop", "Close"}) music->Command(command, "");
        music->Command("Open", dir.File("Music-x.mid"));
        for (const char* command : {"Play", "Pause", "Play", "Stop", "Close", "Close"})
            music->Command(command, "");
        EXPECT_FALSE(Mix_PlayingMusic());

        for (int fight = 0; fight < 2; ++fight) {
            music->Command("Open", dir.File("Music-n.mid"));
            music->Command("Play", "");
            EXPECT_TRUE(Mix_PlayingMusic()) << "fight " << fight;
            music->Command("Stop", "");
            music->Command("Close", "");
            EXPECT_FALSE(Mix_PlayingMusic()) << "fight " << fight;
        }
        music->Command("Open", dir.File("Music-n.mid"));
        music->Command("Play", "");
        EXPECT_TRUE(Mix_PlayingMusic());
    }
    EXPECT_FALSE(Mix_PlayingMusic());
    platform::CloseSdlAudio();
    SDL_Quit();
}

}  // namespace
}  // namespace talvara
