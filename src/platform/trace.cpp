#include "platform/trace.h"

#include <cstdio>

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
    text_ += json;
    return *this;
}

Trace& Trace::Get() {
    static Trace trace;
    return trace;
}

void Trace::Open(const std::string& path, std::function<int64_t()> clock) {
    out_ = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*out_) {
        out_.reset();
        throw ErrorReport(path + ": cannot write the trace file");
    }
    clock_ = std::move(clock);
}

JsonLine Trace::Event(const char* ev) const {
    JsonLine line;
    line.Int("t", clock_ ? clock_() : 0).Str("ev", ev);
    return line;
}

void Trace::Write(const JsonLine& line) {
    if (!out_) return;
    *out_ << line.Finish() << '\n';
}

void Trace::Close() {
    if (out_) out_->flush();
    out_.reset();
}

}  // namespace talvara::platform
