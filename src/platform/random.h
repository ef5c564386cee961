#pragma once
#include <cstdint>

namespace talvara::platform {
// The program's one random generator, uniform in [0, 1). Unseeded it gives the same sequence at
// every start, so a run can be reproduced; SeedRandom makes it differ.
double Rnd();
void SeedRandom(uint32_t seed);
}  // namespace talvara::platform
