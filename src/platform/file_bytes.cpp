#include "platform/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/error_report.h"

namespace talvara::platform {
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ErrorReport(path + ": cannot open file (" + std::strerror(errno) + ")");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ErrorReport(path + ": read error");
    return bytes;
}
}  // namespace talvara::platform
