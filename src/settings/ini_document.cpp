/*
 * Parses ini text into one Line per input line, each tagged with the section it lies in, so Text
 * gives back every line as read. Get scans every line and keeps the last match. Set rewrites every
 * match, or else inserts a new line after the section's last non-blank line, adding a heading at
 * the end when the section is absent.
 */
#include "settings/ini_document.h"

#include <algorithm>

namespace talvara::settings {
namespace {
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}
// Names allow letters, digits, '_', '-' and '.'. An empty name is refused, so "[ ]" and "= x" are
// reported as problems.
bool IsName(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}
// Tab is the only control character allowed; '\r' is trimmed before this check, so CRLF line
// endings pass.
bool Printable(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 && c != '\t'; });
}
}  // namespace

IniDocument IniDocument::Parse(std::string_view text, std::vector<std::string>& problems) {
    IniDocument doc;
    std::string section;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A final newline ends the loop without a further empty line, so "a=1\n" gives one line
        // and Text writes it back the same.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        Line line{std::string(raw), section, "", "", false};
        const std::string_view body = Trim(raw);
        const auto bad = [&](const std::string& why) {
            problems.push_back("line " + std::to_string(number) + ": " + why);
        };
        // Lines with problems, like comments, are still stored, but with no Key, so Get never
        // returns them.
        if (!Printable(body)) {
            bad("unreadable characters");
        } else if (body.empty() || body.front() == '#' || body.front() == ';') {
        } else if (body.front() == '[') {
            const std::string_view name = body.size() >= 2 && body.back() == ']'
                                              ? Trim(body.substr(1, body.size() - 2))
                                              : std::string_view{};
            if (IsName(name)) {
                // A heading that fails leaves the previous section in force for the lines after
                // it.
                section = std::string(name);
                line.Section = section;
                line.SectionHead = true;
            } else {
                bad("not a section heading");
            }
        } else if (const size_t eq = body.find('=');
                   eq != std::string_view::npos && IsName(Trim(body.substr(0, eq)))) {
            line.Key = std::string(Trim(body.substr(0, eq)));
            line.Value = std::string(Trim(body.substr(eq + 1)));
        } else {
            bad("not a key = value line");
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

std::optional<std::string> IniDocument::Get(const std::string& section, const std::string& key) const {
    std::optional<std::string> value;
    for (const Line& line : lines_)
        if (!line.Key.empty() && line.Section == section && line.Key == key) value = line.Value;
    return value;
}

void IniDocument::Set(const std::string& section, const std::string& key, const std::string& given) {
    // A value from outside (a pad's name) must stay one line and read back the same.
    std::string value(Trim(given));
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
    const std::string text = key + " = " + value;
    bool found = false;
    size_t lastOfSection = lines_.size();
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (line.Section != section) continue;
        // A section may appear twice; a new key goes after its last non-blank line.
        if (line.SectionHead || !Trim(line.Text).empty()) lastOfSection = i;
        if (line.Key == key) {
            line.Text = text;
            line.Value = value;
            found = true;
        }
    }
    if (found) return;
    if (lastOfSection == lines_.size()) {
        // A blank line separates the new heading from any non-blank text before it.
        if (!lines_.empty() && !Trim(lines_.back().Text).empty())
            lines_.push_back({"", lines_.back().Section, "", "", false});
        lines_.push_back({"[" + section + "]", section, "", "", true});
        lastOfSection = lines_.size() - 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastOfSection) + 1,
                  Line{text, section, key, value, false});
}

std::string IniDocument::Text() const {
    std::string text;
    for (const Line& line : lines_) text += line.Text + "\n";
    return text;
}

}  // namespace talvara::settings
