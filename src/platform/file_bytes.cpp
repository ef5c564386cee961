/*
 * Reads a whole file into memory under a size cap, turning each failure into an ErrorReport that
 * names the file.
 */
#include "platform/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/error_report.h"

namespace talvara::platform {
std::vector<uint8_t> ReadFileBytes(const std::string& path, size_t maxBytes) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A failed status check is not reported here; the open below then fails and reports errno
    // instead.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw ErrorReport(path + ": not a plain file");
    // Opening at the end makes tellg give the file size without reading any bytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw ErrorReport(path + ": cannot open file (" + std::strerror(errno) + ")");
    const std::streamoff size = in.tellg();
    if (size < 0) throw ErrorReport(path + ": read error");
    if (static_cast<uint64_t>(size) > maxBytes)
        throw ErrorReport(path + ": file too large (" + std::to_string(size) + " bytes)");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A file that yields fewer bytes than its measured size is refused rather than returned short.
    if (in.gcount() != size) throw ErrorReport(path + ": read error");
    return bytes;
}
}  // namespace talvara::platform
