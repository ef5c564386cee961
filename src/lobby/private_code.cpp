/*
 * Makes private-match codes by drawing each letter uniformly from CodeAlphabet, reads them back
 * from typed text, and names their rooms.
 */
#include "lobby/private_code.h"

#include <cctype>
#include <cstring>

namespace talvara::lobby {

std::string NewPrivateCode(std::random_device& entropy) {
    std::uniform_int_distribution<size_t> letter(0, std::strlen(CodeAlphabet) - 1);
    std::string code;
    for (int i = 0; i < CodeLength; ++i) code += CodeAlphabet[letter(entropy)];
    return code;
}

std::optional<std::string> ReadPrivateCode(const std::string& typed) {
    if (typed.size() != CodeLength) return std::nullopt;
    std::string code;
    for (unsigned char c : typed) {
        const char upper = static_cast<char>(std::toupper(c));
        // Testing isalpha first keeps a NUL byte out, since strchr would find the alphabet's
        // terminator; typed "acdefh" comes back as "ACDEFH".
        if (!std::isalpha(c) || !std::strchr(CodeAlphabet, upper)) return std::nullopt;
        code += upper;
    }
    return code;
}

// Lowers the capitals, so "ACDEFH" becomes "private-acdefh".
std::string PrivateRoomName(const std::string& code) {
    std::string room = "private-";
    for (char c : code) room += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return room;
}

}  // namespace talvara::lobby
