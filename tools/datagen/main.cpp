// Writes the program's 21 sound data files into the given folder (created if missing), or only
// the files named after it.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "Catalogue.h"
#include "DataFile.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [file name ...]\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const auto wanted = [&](std::string_view name) {
            return argc == 2 ||
                   std::any_of(argv + 2, argv + argc, [&](const char* arg) { return name == arg; });
        };
        for (const auto& recipe : datagen::catalogue()) {
            if (wanted(recipe.name)) {
                datagen::writeFileAtomically(folder / recipe.name, recipe.make());
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
