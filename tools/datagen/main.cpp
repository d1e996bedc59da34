// Writes the program's 21 sound data files into the given folder (created if missing), or only
// the files named after it.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Catalogue.h"
#include "DataFile.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [file name ...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<const datagen::DataFileRecipe*> work;
    for (const auto& recipe : datagen::catalogue()) {
        if (argc == 2 || std::any_of(argv + 2, argv + argc,
                                     [&](const char* arg) { return recipe.name == arg; })) {
            work.push_back(&recipe);
        }
    }
    std::string failure;
    try {
        std::filesystem::create_directories(folder);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Every file has its own random stream, so making them side by side changes no byte.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{!failure.empty()};
    std::mutex failureMutex;
    const auto worker = [&] {
        for (std::size_t i = next++; i < work.size() && !failed; i = next++) {
            try {
                datagen::writeFileAtomically(folder / work[i]->name, work[i]->make());
            } catch (const std::exception& e) {
                const std::lock_guard lock(failureMutex);
                failure = e.what();
                failed = true;
            }
        }
    };
    std::vector<std::jthread> threads;
    if (!failed) {
        const unsigned count = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
        for (unsigned t = 0; t < count; ++t) {
            threads.emplace_back(worker);
        }
    }
    threads.clear();
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.c_str());
        return 1;
    }
    return 0;
}
