// Any bytes given to the BMP reader: a picture that fits its limits, or a reason, never a fault.
#include <cstdlib>

#include "platform/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talvara::platform;
    const BmpResult result = DecodeBmp(data, size, "fuzz.bmp");
    if (!result.Picture) {
        if (result.Problem.empty()) std::abort();
        return 0;
    }
    const Surface& picture = *result.Picture;
    if (picture.Width() <= 0 || picture.Height() <= 0 || picture.Width() > MaxBmpSide ||
        picture.Height() > MaxBmpSide)
        std::abort();
    if (picture.Pixels().size() != static_cast<size_t>(picture.Width()) * picture.Height()) std::abort();
    return 0;
}
