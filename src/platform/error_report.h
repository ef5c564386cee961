#pragma once
#include <stdexcept>
#include <string>

namespace talvara::platform {
// A failure that ends the program with a report to the player: a message box (where there is a
// screen), a line on stderr, the trace's error event and exit code 1.
class ErrorReport : public std::runtime_error {
public:
    explicit ErrorReport(const std::string& message) : std::runtime_error(message) {}
};
}  // namespace talvara::platform
