/*
 * One default-seeded Mersenne Twister shared by the whole program, turned into doubles in [0, 1).
 */
#include "platform/random.h"

#include <random>

namespace talvara::platform {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}
}  // namespace

double Rnd() {
    // The top 24 bits divided by 2^24 give at most (2^24 - 1) / 2^24, so 1 is never returned.
    return static_cast<double>(Generator()() >> 8) / 16777216.0;
}
void SeedRandom(uint32_t seed) {
    Generator().seed(seed);
}
}  // namespace talvara::platform
