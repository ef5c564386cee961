#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvara::settings {

// An ini text kept line for line, so that writing it back loses nothing this version does not know:
// comments, unknown keys and sections, even lines it cannot read stay where they were.
class IniDocument {
public:
    // Lines that are neither a section, a key = value, a comment nor blank are kept as they are and
    // named in `problems` ("line N: ...").
    static IniDocument Parse(std::string_view text, std::vector<std::string>& problems);

    // The last value of `key` in `section`, if any.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    // Changes every line of `key` in `section`, or adds one at the end of the section (a new
    // section at the end of the text).
    void Set(const std::string& section, const std::string& key, const std::string& value);
    std::string Text() const;

private:
    struct Line {
        std::string Text;     // as read, or as written by Set
        std::string Section;  // the section it lies in
        std::string Key;      // empty unless a key = value line
        std::string Value;
        bool SectionHead = false;
    };
    std::vector<Line> lines_;
};

}  // namespace talvara::settings
