#include "player/Random.h"

#include <QTime>

#include <mutex>
#include <random>

namespace {

std::mutex generatorMutex;
std::mt19937 generator;

}  // namespace

void Randomize() {
    std::lock_guard lock(generatorMutex);
    generator.seed(
        static_cast<std::mt19937::result_type>(QTime::currentTime().msecsSinceStartOfDay()));
}

int Random(int range) {
    if (range <= 0) {
        return 0;
    }
    std::lock_guard lock(generatorMutex);
    return std::uniform_int_distribution<int>(0, range - 1)(generator);
}
