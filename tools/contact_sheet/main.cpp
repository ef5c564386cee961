// `contact_sheet PROGRAM_DIR CODE OUT.png`: every sheet of one fighter, both rows, on grey, each
// with its file name, as the game reads them (16-bit colour, black transparent).
// `contact_sheet --pak SCREENS_PAK OUT.png WIDTH NAME...`: the screens' pictures of that pack in
// rows at most WIDTH wide, each NAME a picture's name or a folder ending in "/", each picture over
// its name.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "layout.h"
#include "platform/bmp_reader.h"
#include "platform/file_bytes.h"

namespace {
using talvara::platform::Surface;

const char* const Suffixes[] = {"-stand.bmp", "-walk.bmp",   "-sit.bmp",    "-jump.bmp",   "-kjump.bmp",
                                "-sp.bmp",    "-sp1.bmp",    "-pstand.bmp", "-kstand.bmp", "-ksit.bmp",
                                "-psit.bmp",  "-apunch.bmp", "-punch.bmp",  "-winner.bmp", "-loss.bmp",
                                "-block.bmp", "-tloss.bmp",  "-name.bmp"};

int CellWidthOf(const std::string& suffix) {
    if (suffix == "-loss.bmp") return 180;
    if (suffix == "-sp1.bmp") return 100;
    if (suffix == "-name.bmp") return 152;
    return 140;
}

void FighterSheet(const std::string& dir, const std::string& code, const std::string& out) {
    std::vector<contact::Item> items;
    for (const char* suffix : Suffixes)
        items.push_back({code + suffix,
                         talvara::platform::LoadBmpFile(dir + "/" + code + "/" + code + suffix),
                         CellWidthOf(suffix), true});
    contact::Write(items, contact::LabelAbove, 1440, out);
}

// The pack is name, a zero byte, the size in four bytes (least first), then the BMP.
void PackSheet(const std::string& pak, int width, const std::vector<std::string>& wanted,
               const std::string& out) {
    const std::vector<uint8_t> bytes = talvara::platform::ReadFileBytes(pak);
    std::vector<contact::Item> items;
    for (const std::string& name : wanted) {
        bool found = false;
        for (size_t at = 0; at < bytes.size();) {
            size_t end = at;
            while (end < bytes.size() && bytes[end] != 0) ++end;
            if (end + 5 > bytes.size()) throw std::runtime_error(pak + ": cut short");
            const std::string entry(bytes.begin() + at, bytes.begin() + end);
            const size_t size = bytes[end + 1] | bytes[end + 2] << 8 | bytes[end + 3] << 16 |
                                static_cast<size_t>(bytes[end + 4]) << 24;
            const size_t data = end + 5;
            if (size > bytes.size() - data) throw std::runtime_error(pak + ": " + entry + " cut short");
            const bool folder = !name.empty() && name.back() == '/';
            if (folder ? entry.rfind(name, 0) == 0 : entry == name) {
                auto decoded = talvara::platform::DecodeBmp(bytes.data() + data, size, entry);
                if (!decoded.Picture) throw std::runtime_error(entry + ": " + decoded.Problem);
                std::string label = entry.substr(entry.rfind('/') + 1);
                label = label.substr(0, label.rfind(".bmp"));
                items.push_back({label, std::move(*decoded.Picture), 0, false});
                found = true;
            }
            at = data + size;
        }
        if (!found) throw std::runtime_error(pak + ": no picture " + name);
    }
    contact::Write(items, contact::LabelBelow, width, out);
}
}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc >= 6 && std::string(argv[1]) == "--pak") {
            PackSheet(argv[2], std::stoi(argv[4]), std::vector<std::string>(argv + 5, argv + argc), argv[3]);
            return 0;
        }
        if (argc == 4 && argv[1][0] != '-') {
            FighterSheet(argv[1], argv[2], argv[3]);
            return 0;
        }
        std::cerr << "usage: contact_sheet PROGRAM_DIR CODE OUT.png\n"
                     "       contact_sheet --pak SCREENS_PAK OUT.png WIDTH NAME...\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "contact_sheet: " << e.what() << "\n";
        return 1;
    }
}
