#pragma once
// The code of a private match: six letters a friend types on JOIN. Its alphabet leaves out the
// letters easily taken for others or for digits (B G I L O Q S U V Z), so a code read aloud or
// from a screen is typed right the first time.
#include <optional>
#include <random>
#include <string>

namespace talvara::lobby {

inline constexpr const char* CodeAlphabet = "ACDEFHJKMNPRTWXY";
inline constexpr int CodeLength = 6;

std::string NewPrivateCode(std::random_device& entropy);
// The code in capitals when `typed` is one, in either case; nothing otherwise.
std::optional<std::string> ReadPrivateCode(const std::string& typed);
// The room where the one who made the code waits for the friend (a room's local part, in lower case).
std::string PrivateRoomName(const std::string& code);

}  // namespace talvara::lobby
