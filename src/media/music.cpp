/*
 * Traces each music command and passes it on when a device is set; only "Open" carries a path,
 * which is the file found beside the program.
 */
#include "media/music.h"

#include "platform/program_folder.h"
#include "platform/trace.h"

namespace talvara {

void MciControl::Command(const std::string& command) {
    platform::Trace& trace = platform::Trace::Get();
    if (trace.Enabled()) {
        platform::JsonLine line = trace.Event("music").Str("command", command);
        if (command == "Open") line.Str("file", FileName);
        trace.Write(line);
    }
    if (device_) device_->Command(command, command == "Open" ? FindBesideProgram(FileName) : std::string());
}

}  // namespace talvara
