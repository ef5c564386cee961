#pragma once
#include "fight/form1.h"

namespace talvara {

// What tests reach inside the fight screen: its state, and the loading timer they stop so that no
// fight runs.
class FightScreenProbe {
public:
    static FightState& State(Form1& form) { return form.Fight; }
    static void StopLoading(Form1& form) { form.DelayIn.Stop(); }
};

}  // namespace talvara
