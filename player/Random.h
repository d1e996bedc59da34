#pragma once

// The program's one pseudo-random generator, shared by the scene worker and
// the playlist shuffle; every call is guarded, so the threads never corrupt it.

// Seeds the generator afresh from the time of day (milliseconds since midnight).
void Randomize();

// A uniform whole number from 0 to range - 1 (0 when range is not positive).
int Random(int range);
