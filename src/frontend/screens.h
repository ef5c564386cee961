#pragma once
#include "platform/forms.h"

namespace talvara {
// The game's screens; each lives from its first opening to the end of the run.
platform::Screen& Menu1();
platform::Screen& Mode1();
platform::Screen& Level1();
platform::Screen& Control1();
platform::Screen& Controls1();  // keys, pads and display, from Control1
platform::Screen& Start1();
platform::Screen& Order1();
platform::Screen& Continue1();
platform::Screen& GameOver1();
platform::Screen& Online1();
}  // namespace talvara
