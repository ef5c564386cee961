/*
 * JsonLine builds one object as text, opening with "{" and putting a comma before every field but
 * the first; Finish closes it. Trace is a single object for the whole process. Event stamps a line
 * with the clock given to Open, and Write sends the line to the file, ending tracing when a write
 * fails.
 */
#include "platform/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/error_report.h"

namespace talvara::platform {

std::string JsonQuote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void JsonLine::Key(std::string_view key) {
    // Anything more than "{" means a field is already there.
    if (text_.size() > 1) text_ += ',';
    text_ += '"';
    text_ += key;
    text_ += "\":";
}
JsonLine& JsonLine::Int(std::string_view key, int64_t value) {
    Key(key);
    text_ += std::to_string(value);
    return *this;
}
JsonLine& JsonLine::Bool(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
}
JsonLine& JsonLine::Str(std::string_view key, const std::string& value) {
    Key(key);
    text_ += JsonQuote(value);
    return *this;
}
JsonLine& JsonLine::Raw(std::string_view key, const std::string& json) {
    Key(key);
    // The text goes in unchecked, so it must already be valid JSON.
    text_ += json;
    return *this;
}

Trace& Trace::Get() {
    static Trace trace;
    return trace;
}

void Trace::Open(const std::string& path, std::function<int64_t()> clock) {
    // Opening again closes the old file first; the new one is emptied.
    Close();
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw ErrorReport(path + ": cannot write the trace file (" + std::strerror(errno) + ")");
    path_ = path;
    clock_ = std::move(clock);
}

JsonLine Trace::Event(const char* ev) const {
    JsonLine line;
    // Without a clock, every "t" is 0.
    line.Int("t", clock_ ? clock_() : 0).Str("ev", ev);
    return line;
}

void Trace::Write(const JsonLine& line) {
    if (fd_ < 0) return;
    const std::string text = line.Finish() + '\n';
    // write may take only part of the line, so the loop continues from where it stopped.
    for (size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(fd_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, so the loop cannot spin.
        if (wrote <= 0) {
            // A full disk must not end the game; the trace stops, and says so once.
            std::cerr << "talvara: " << path_ << ": cannot write the trace (" << std::strerror(errno)
                      << "); tracing stops" << std::endl;
            Close();
            return;
        }
        done += static_cast<size_t>(wrote);
    }
}

void Trace::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace talvara::platform
