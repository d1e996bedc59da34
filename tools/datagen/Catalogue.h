#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace datagen {

// One sound data file: its name in DATA/, and the bytes it holds.
struct DataFileRecipe {
    std::string_view name;
    std::vector<std::uint8_t> (*make)();
};

// The 21 files in the order the program checks for them.
const std::vector<DataFileRecipe>& catalogue();

}  // namespace datagen
