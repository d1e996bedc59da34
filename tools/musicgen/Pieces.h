#pragma once

#include <string>
#include <vector>

#include "Composer.h"

struct Piece {
    std::string fileName;  // in the Music folder
    Style style;
};

// The default music: calm pieces in different keys, tempi and instruments.
std::vector<Piece> pieces();
