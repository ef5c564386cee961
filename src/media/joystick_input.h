#pragma once
#include "fighters/fight_state.h"
#include "platform/devices.h"

namespace talvara::basDInput {

// Looks for a joystick once, at start-up; false when there is none (NoJoystick).
bool DetectJoystick();
// The joystick fight's set-up: the device is opened anew and acquired. When none is attached the
// device of the last detection that found one stays.
void FightSetUp();
// One poll and read per pass; a failed read keeps the last state and re-acquires.
void ReadState(platform::JoystickState& state);
// Player 1's six flags from the stick: Left below 1000, Right from 40001, the same for Up and
// Down; button 0 kicks, button 1 punches.
void MapToFlags(const platform::JoystickState& state, ControlFlags& flags);
bool HasDevice();
void Release();

}  // namespace talvara::basDInput
