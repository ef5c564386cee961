/*
 * A small recursive-descent reader that turns one line of JSON into a Json tree. Parser walks the
 * text with a single index i. Value looks at the next non-blank character and hands off to the
 * code for objects, arrays, strings, literals or numbers, calling itself for nested values and
 * String for keys. Any mismatch goes to Fail, which throws std::runtime_error naming the offset
 * and the whole text.
 */
#include "support/json.h"

#include <stdexcept>

namespace talvara::testing {
namespace {
struct Parser {
    const std::string& s;
    size_t i = 0;
    void Skip() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r')) ++i;
    }
    [[noreturn]] void Fail() { throw std::runtime_error("bad JSON at " + std::to_string(i) + ": " + s); }
    void Expect(char c) {
        Skip();
        if (i >= s.size() || s[i] != c) Fail();
        ++i;
    }
    // Expects the opening quote and consumes the closing one, so an unterminated string fails
    // there.
    std::string String() {
        Expect('"');
        std::string out;
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\') {
                ++i;
                if (i >= s.size()) Fail();
                switch (s[i]) {
                    case 'n':
                        out += '\n';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 'u':
                        out += static_cast<char>(std::stoi(s.substr(i + 1, 4), nullptr, 16));
                        i += 4;
                        break;
                    default:
                        out += s[i];
                }
                ++i;
            } else {
                out += s[i++];
            }
        }
        Expect('"');
        return out;
    }
    Json Value() {
        Skip();
        Json v;
        if (i >= s.size()) Fail();
        if (s[i] == '{') {
            v.Type = Json::Kind::Object;
            ++i;
            Skip();
            // The comma expression steps past the closing brace of an empty object before
            // returning it.
            if (s[i] == '}') return ++i, v;
            for (;;) {
                std::string key = String();
                Expect(':');
                // A repeated key keeps its last value.
                v.Fields[key] = Value();
                Skip();
                if (s[i] == ',') {
                    ++i;
                    continue;
                }
                Expect('}');
                return v;
            }
        }
        if (s[i] == '[') {
            v.Type = Json::Kind::Array;
            ++i;
            Skip();
            if (s[i] == ']') return ++i, v;
            for (;;) {
                v.Items.push_back(Value());
                Skip();
                if (s[i] == ',') {
                    ++i;
                    continue;
                }
                Expect(']');
                return v;
            }
        }
        if (s[i] == '"') {
            v.Type = Json::Kind::String;
            v.Text = String();
            return v;
        }
        if (s.compare(i, 4, "true") == 0) return i += 4, v.Type = Json::Kind::Bool, v.Boolean = true, v;
        if (s.compare(i, 5, "false") == 0) return i += 5, v.Type = Json::Kind::Bool, v;
        if (s.compare(i, 4, "null") == 0) return i += 4, v;
        size_t used = 0;
        v.Type = Json::Kind::Number;
        // Anything else is read as a 64-bit integer by std::stoll, which throws
        // std::invalid_argument when no digits start here; used moves i past the characters it
        // consumed.
        v.Number = std::stoll(s.substr(i), &used);
        i += used;
        return v;
    }
};
}  // namespace

// Throws for a missing key instead of inserting one.
const Json& Json::operator[](const std::string& key) const {
    auto it = Fields.find(key);
    if (it == Fields.end()) throw std::runtime_error("no field " + key);
    return it->second;
}

Json Json::Parse(const std::string& text) {
    Parser p{text};
    Json v = p.Value();
    return v;
}

}  // namespace talvara::testing
