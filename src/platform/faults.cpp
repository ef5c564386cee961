/*
 * Holds the one process-wide Faults set, made on the first call to Get.
 */
#include "platform/faults.h"

namespace talvara::platform {
Faults& Faults::Get() {
    static Faults faults;
    return faults;
}
}  // namespace talvara::platform
