/*
 * One parsed JSON value: its kind is in Type and its content is in the member that kind uses.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace talvara::testing {

// Just enough JSON to read the game's trace lines.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } Type = Kind::Null;
    bool Boolean = false;
    int64_t Number = 0;
    std::string Text;
    std::vector<Json> Items;
    std::map<std::string, Json> Fields;

    bool Has(const std::string& key) const { return Fields.count(key) != 0; }
    const Json& operator[](const std::string& key) const;
    // at throws std::out_of_range for an index past the end.
    const Json& operator[](size_t index) const { return Items.at(index); }
    // Int, Bool and Str throw for a missing key, but give 0, false or an empty string when the
    // field is of another kind.
    int64_t Int(const std::string& key) const { return (*this)[key].Number; }
    bool Bool(const std::string& key) const { return (*this)[key].Boolean; }
    const std::string& Str(const std::string& key) const { return (*this)[key].Text; }

    static Json Parse(const std::string& text);  // throws std::runtime_error
};

}  // namespace talvara::testing
