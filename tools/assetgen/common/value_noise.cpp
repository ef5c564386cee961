/*
 * Deterministic noise for procedural pictures: Hash01 turns an integer lattice point and a seed
 * into a repeatable number, ValueNoise blends the four lattice values around a point with smooth
 * weights, and FractalNoise adds octaves of it at halving cell sizes.
 */
#include "common/value_noise.h"

#include <cmath>

namespace assetgen {

double Hash01(int x, int y, uint32_t seed) {
    uint32_t h =
        seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The low 24 bits over 2^24 give a value in [0, 1).
    return (h & 0xFFFFFF) / 16777216.0;
}

double ValueNoise(double x, double y, double cell, uint32_t seed, int periodX) {
    const double fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    // Cells per period: periodX 256 with cell 32 gives 8, so column -1 wraps to 7 and 8 to 0.
    const int lattice = periodX > 0 ? static_cast<int>(std::lround(periodX / cell)) : 0;
    auto at = [&](int gx, int gy) {
        if (lattice > 0) gx = ((gx % lattice) + lattice) % lattice;
        return Hash01(gx, gy, seed);
    };
    // Smoothstep weights are flat at each lattice point, so neighbouring cells join without
    // creases.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

double FractalNoise(double x, double y, double cell, uint32_t seed, int octaves, int periodX) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed; weights 1, 0.5, 0.25… divided by their total keep the sum
        // within [0, 1].
        sum += ValueNoise(x, y, cell, seed + o * 101, periodX) * weight;
        total += weight;
        weight *= 0.5;
        cell /= 2;
    }
    return sum / total;
}

}  // namespace assetgen
