#pragma once
#include <cstdint>

namespace assetgen {
// Deterministic smooth noise in [0, 1] on a lattice of `cell` pixels. With a period (a multiple of
// the cell) it repeats across x, for pictures whose left and right edges must meet.
double ValueNoise(double x, double y, double cell, uint32_t seed, int periodX = 0);
// Several octaves, each half the cell of the one before, in [0, 1].
double FractalNoise(double x, double y, double cell, uint32_t seed, int octaves, int periodX = 0);
// A repeatable pseudo-random number in [0, 1) for an integer position.
double Hash01(int x, int y, uint32_t seed);
}  // namespace assetgen
