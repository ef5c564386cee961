/*
 * Both calls note themselves in the trace when it is on, then go to the application's backend; a
 * launch is refused first when Faults holds the program's name before its first dot, lowercased.
 */
#include "platform/system_calls.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "platform/error_report.h"
#include "platform/faults.h"
#include "platform/forms.h"
#include "platform/trace.h"

namespace talvara::platform {

void LaunchProgram(const std::string& program) {
    Trace& trace = Trace::Get();
    if (trace.Enabled()) trace.Write(trace.Event("launch").Str("program", program));
    // E.g. "Title.exe" is checked as "title".
    std::string fault = program.substr(0, program.find('.'));
    std::transform(fault.begin(), fault.end(), fault.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (Faults::Get().Has(fault)) throw ErrorReport("cannot start " + program);
    Application::Get().GetBackend().Launch(program);
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    Trace& trace = Trace::Get();
    if (trace.Enabled()) trace.Write(trace.Event("message").Str("title", title).Str("text", text));
    std::cerr << title << ": " << text << std::endl;
    Application::Get().GetBackend().MessageBox(title, text);
}

}  // namespace talvara::platform
