// Writes every picture, sound and music file the game needs, and its desktop icon:
// `assetgen PROGRAM_DIR SCREENS_PAK ICON_DIR`.
#include <exception>
#include <filesystem>
#include <iostream>

#include "generators.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: assetgen PROGRAM_DIR SCREENS_PAK ICON_DIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        assetgen::WriteFightPictures(dir);
        assetgen::WriteSoundEffects(dir);
        assetgen::WriteMusic(dir);
        assetgen::PackWriter pack;
        assetgen::AddScreenPictures(pack);
        pack.Write(argv[2]);
        assetgen::WriteAppIcons(argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
