/*
 * Hands the fight form's single instance out as a platform screen.
 */
#include "fight/form1.h"
#include "frontend/screens.h"

namespace talvara {
platform::Screen& Form1Screen() {
    return Form1::Get();
}
}  // namespace talvara
