// Damaged, truncated, replaced and missing data files. Each one either ends the game with an error
// report that names the file and the problem (exit code 1, stderr, the trace's error event), or,
// where the game can do without the file, the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "robustness_program_folder.h"

namespace talvara::testing {
namespace {

constexpr auto npos = std::string::npos;

// The one error report of a run, checked on every channel it goes to.
void ExpectErrorReport(const GameRun& run, const std::string& file, const std::string& problem) {
    EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
    EXPECT_NE(run.Stderr.find("talvara: "), npos) << run.Stderr;
    EXPECT_NE(run.Stderr.find(file), npos) << run.Stderr;
    EXPECT_NE(run.Stderr.find(problem), npos) << run.Stderr;
    const std::vector<Json> errors = run.Events("error");
    ASSERT_EQ(errors.size(), 1u) << run.Stderr;
    const std::string message = errors[0].Str("message");
    EXPECT_NE(message.find(file), npos) << message;
    EXPECT_NE(message.find(problem), npos) << message;
    ASSERT_FALSE(run.Events("exit").empty());
    EXPECT_EQ(run.Events("exit").back().Int("code"), 1);
}

// What takes a picture's place.
using Put = std::function<void(const std::string& path)>;
Put FixtureFile(const char* name) {
    return [name](const std::string& path) { std::ofstream(path, std::ios::binary) << Fixture(name); };
}
void Nothing(const std::string&) {}
void Folder(const std::string& path) {
    std::filesystem::create_directory(path);
}
void Pipe(const std::string& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}
void SparseFile(const std::string& path) {
    std::ofstream(path, std::ios::binary) << Fixture("truncated.bmp");
    std::filesystem::resize_file(path, uintmax_t{3} << 30);  // takes no room on the disk
}

struct PictureCase {
    const char* Name;
    const char* File;  // in the program folder
    Put Instead;
    const char* Problem;
};

class DamagedPicture : public ::testing::TestWithParam<PictureCase> {};

// Pictures are all loaded before the first frame, so no frame is drawn with a bad one.
// Outside the sanitizers the game gets 400 MB of address space, four times what a fight needs and
// less than the largest picture a header may claim (512 MiB): a reader that made room for the
// picture before it checked the file would end in an abort, not in a report.
TEST_P(DamagedPicture, EndsTheFightSetUpWithAReport) {
    const PictureCase& c = GetParam();
    ProgramFolderCopy folder;
    c.Instead(folder.Remove(c.File));
    RunSetup setup;
#if !defined(__SANITIZE_ADDRESS__)
    setup.Launcher = {"prlimit", "--as=" + std::to_string(400 << 20)};
#endif
    const GameRun run = folder.Run({"--fight", "n", "m", "--until", "2000"}, "", setup);
    ExpectErrorReport(run, folder.Path() + "/" + c.File, c.Problem);
    EXPECT_TRUE(run.Passes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, DamagedPicture,
    ::testing::Values(
        PictureCase{"Missing", "cloud.bmp", Nothing, "cannot open file"},
        PictureCase{"Truncated", "n/n-walk.bmp", FixtureFile("truncated.bmp"),
                    "pixel data does not fit the file"},
        PictureCase{"HugeSides", "pause.bmp", FixtureFile("huge-sides.bmp"),
                    "picture too large (100000 x 100000)"},
        PictureCase{"HugeData", "m/m-name.bmp", FixtureFile("huge-data.bmp"),
                    "pixel data does not fit the file"},
        PictureCase{"RunLengthEncoded", "barra.bmp", FixtureFile("rle8.bmp"), "unsupported compression 1"},
        PictureCase{"ZeroSize", "shadow.bmp", FixtureFile("zero-size.bmp"), "picture has zero size"},
        PictureCase{"NotABmp", "time1.bmp", FixtureFile("not-a-picture.bmp"), "not a BMP file"},
        PictureCase{"Empty", "m/m-tloss.bmp", FixtureFile("empty.bmp"), "file too short"},
        PictureCase{"TooSmallToDraw", "cloud.bmp", FixtureFile("tiny.bmp"),
                    "lies outside the picture (3 x 2)"},
        PictureCase{"Folder", "Power.bmp", Folder, "not a plain file"},
        PictureCase{"Pipe", "n/n-sit.bmp", Pipe, "not a plain file"},
        PictureCase{"SparseThreeGiB", "cenario3.bmp", SparseFile, "file too large (3221225472 bytes)"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A punch at close range in a two-player fight plays "punch.wav" from the working directory.
const std::string PunchAtCloseRange =
    "100 down D\n100 down LEFT\n2500 up D\n2500 down COMMA\n2700 up COMMA\n";

// A WAV file with `padding` bytes of a chunk of its own before the format chunk (or before the
// data chunk), which pushes that tag past what a 16-bit position reaches.
std::string PaddedWave(size_t padding, bool beforeData) {
    const std::string good = Fixture("good.wav");
    const std::string junk = std::string("JUNK") + static_cast<char>(padding & 0xFF) +
                             static_cast<char>((padding >> 8) & 0xFF) + std::string(2, '\0') +
                             std::string(padding, '\0');
    const size_t at = beforeData ? good.find("data") : good.find("fmt ");
    return good.substr(0, at) + junk + good.substr(at);
}

struct EffectCase {
    const char* Name;
    std::function<std::string()> Content;
    const char* Problem;
};

class DamagedEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(DamagedEffect, EndsTheFightWhenTheEffectIsDue) {
    const EffectCase& c = GetParam();
    RunSetup setup;
    setup.WorkFiles = {{"punch.wav", c.Content()}};
    const GameRun run =
        RunGame({"--fight", "n", "m", "--two-player", "--until", "3000"}, PunchAtCloseRange, setup);
    ExpectErrorReport(run, "punch.wav", c.Problem);
    EXPECT_GT(run.Passes().size(), 100u) << "the fight ran until the punch landed";
    EXPECT_TRUE(run.Events("sound").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, DamagedEffect,
    ::testing::Values(
        EffectCase{"NoFormat", [] { return Fixture("no-fmt.wav"); }, "no \"fmt\" chunk"},
        EffectCase{"NoData", [] { return Fixture("no-data.wav"); }, "no \"data\" chunk"},
        EffectCase{"DataPastTheEnd", [] { return Fixture("data-past-end.wav"); },
                   "claims more bytes than the file"},
        EffectCase{"Empty", [] { return std::string(); }, "no \"fmt\" chunk"},
        EffectCase{"FormatTagTooFar", [] { return PaddedWave(33000, false); }, "beyond the 16-bit position"},
        EffectCase{"DataTagTooFar", [] { return PaddedWave(33000, true); }, "beyond the 16-bit position"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The same file with the tags just inside the 16-bit positions still plays.
TEST(DamagedEffect, TagsJustInsideTheSixteenBitPositionsStillPlay) {
    RunSetup setup;
    setup.WorkFiles = {{"punch.wav", PaddedWave(32000, true)}};
    const GameRun run =
        RunGame({"--fight", "n", "m", "--two-player", "--until", "3000"}, PunchAtCloseRange, setup);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_FALSE(run.Events("sound").empty());
}

TEST(DamagedEffect, MissingEverywhereIsAReport) {
    ProgramFolderCopy folder;
    folder.Remove("punch.wav");
    const GameRun run =
        folder.Run({"--fight", "n", "m", "--two-player", "--until", "3000"}, PunchAtCloseRange);
    ExpectErrorReport(run, "punch.wav", "cannot open file");
}

}  // namespace
}  // namespace talvara::testing
