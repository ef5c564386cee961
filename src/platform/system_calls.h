#pragma once
#include <string>

namespace talvara::platform {
// Starts a companion program (Title.exe, Staff.exe) without waiting for it; throws ErrorReport
// when it cannot be started.
void LaunchProgram(const std::string& program);
// A warning box with one OK button; also written on stderr and to the trace.
void ShowMessageBox(const std::string& title, const std::string& text);
}  // namespace talvara::platform
