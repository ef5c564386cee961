#pragma once
// The last inputs of one player as the input display shows them: each different set of held
// controls with the number of passes it was held, newest first.
#include <array>
#include <cstdint>

namespace talvara {

struct InputHistory {
    static constexpr int Length = 16;
    std::array<uint8_t, Length> Bits{};  // L R U D P K in bits 0 to 5
    std::array<int16_t, Length> Held{};
    int Count = 0;

    void Add(uint8_t bits) {
        if (Count > 0 && Bits[0] == bits) {
            if (Held[0] < 999) ++Held[0];
            return;
        }
        for (int i = Length - 1; i > 0; --i) {
            Bits[i] = Bits[i - 1];
            Held[i] = Held[i - 1];
        }
        Bits[0] = bits;
        Held[0] = 1;
        if (Count < Length) ++Count;
    }
};

}  // namespace talvara
