#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace talvara::platform {

// One JSON object on one line, built field by field.
class JsonLine {
public:
    JsonLine& Int(std::string_view key, int64_t value);
    JsonLine& Bool(std::string_view key, bool value);
    JsonLine& Str(std::string_view key, const std::string& value);
    JsonLine& Raw(std::string_view key, const std::string& json);  // an object or array built elsewhere
    std::string Finish() const { return text_ + "}"; }

private:
    void Key(std::string_view key);
    std::string text_ = "{";
};

std::string JsonQuote(const std::string& text);

// The JSON Lines trace of a run (--trace). Every line starts with the clock "t" and the event "ev".
// Each line reaches the file whole, in one write, as it happens: a watcher sees it at once, and a
// killed program leaves no partial line.
class Trace {
public:
    static Trace& Get();
    void Open(const std::string& path, std::function<int64_t()> clock);
    bool Enabled() const { return fd_ >= 0; }
    bool BlitsEnabled() const { return blits_ && Enabled(); }
    void EnableBlits() { blits_ = true; }
    // Starts a line with "t" and "ev"; Write() appends it.
    JsonLine Event(const char* ev) const;
    void Write(const JsonLine& line);
    void Close();

private:
    int fd_ = -1;
    std::string path_;
    std::function<int64_t()> clock_;
    bool blits_ = false;
};

}  // namespace talvara::platform
