// Composes the default music of the Music folder. The same program writes the
// same bytes: the pieces come from fixed seeds, the MP3 from a rendering that
// advances by samples only.
//
//   verdanel_musicgen SOUNDFONT OUTDIR          the music files
//   verdanel_musicgen SOUNDFONT OUTDIR --wav    every piece rendered as WAV, for listening

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "MidiFile.h"
#include "Pieces.h"
#include "Render.h"
#include "media/MidiGain.h"

namespace {

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error(temp.string() + ": could not write");
    }
    std::filesystem::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (argc == 4 && std::string(argv[3]) != "--wav") || argc > 4) {
        std::fprintf(stderr, "usage: %s SOUNDFONT OUTDIR [--wav]\n", argv[0]);
        return 2;
    }
    const std::string soundFont = argv[1];
    const std::filesystem::path outDir = argv[2];
    const bool listening = argc == 4;
    try {
        std::filesystem::create_directories(outDir);
        for (const Piece& piece : pieces()) {
            const std::vector<uint8_t> midi = midiFile(compose(piece.style));
            const std::filesystem::path target = outDir / piece.fileName;
            if (listening) {
                Audio audio = renderMidi(midi, soundFont, kMidiSynthGain);
                writeWav(std::filesystem::path(target).replace_extension(".wav"), audio);
            } else if (target.extension() == ".mp3") {
                Audio audio = renderMidi(midi, soundFont, kMidiSynthGain);
                fadeTail(audio);
                writeMp3(target, audio);
            } else {
                writeBytes(target, midi);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "musicgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
