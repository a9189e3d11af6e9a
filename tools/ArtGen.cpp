// Draws the program's seven pictures and two icons and writes them into the
// folder given as the only argument. The files in res/ are its output, kept
// in the repository; after changing a drawing, regenerate them with
//
//     tekrum_artgen res
//
// from the top of the source tree and commit the result. The output depends
// on nothing but this code, byte for byte.
#include "tools/BmpFile.h"
#include "tools/CarArt.h"
#include "tools/DocumentIcon.h"
#include "tools/IcoFile.h"
#include "tools/MainIcon.h"
#include "tools/TrackArt.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tekrum_artgen <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        if (!std::filesystem::is_directory(folder))
            throw std::runtime_error("no such folder: " + folder.string());
        WriteFile(folder / "track.bmp", EncodeBmp(DrawTrack(), TrackPalette(), 8));
        for (int racer = 1; racer <= 6; ++racer)
            WriteFile(folder / ("car" + std::to_string(racer) + ".bmp"),
                      EncodeBmp(DrawCar(racer), StandardPalette(), 4));
        WriteFile(folder / "main.ico", EncodeIco(DrawMainIcon(), StandardPalette()));
        WriteFile(folder / "document.ico", EncodeIco(DrawDocumentIcon(), StandardPalette()));
    } catch (const std::exception& e) {
        std::cerr << "tekrum_artgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
