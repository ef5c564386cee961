#include "net/traversal/offer_exchange.h"

#include <filesystem>
#include <fstream>

#include "net/traversal/connection_offer.h"

namespace talvara::net::traversal {

FileExchange::FileExchange(bool host, std::string offerFile, std::string answerFile)
    : offerFile_(std::move(offerFile)), answerFile_(std::move(answerFile)) {
    if (!host) return;
    std::error_code ignored;
    std::filesystem::remove(answerFile_, ignored);
}

void FileExchange::Give(const std::string& line, bool answer) {
    const std::string& file = File(answer);
    // Whole or not at all: the other side may be looking for it right now.
    const std::string partial = file + ".part";
    std::ofstream(partial, std::ios::binary | std::ios::trunc) << line << "\n";
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) problem_ = "cannot write " + file;
}

std::optional<std::string> FileExchange::Take(bool answer) {
    std::ifstream in(File(answer), std::ios::binary);
    if (!in) return std::nullopt;
    // One byte over the limit is enough for the reader to refuse it.
    std::string text(OfferMaxBytes + 2, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

std::optional<std::string> Mailbox::Take(bool) {
    std::optional<std::string> line;
    line.swap(incoming_);
    return line;
}

std::optional<std::string> Mailbox::Collect() {
    std::optional<std::string> line;
    line.swap(outgoing_);
    return line;
}

}  // namespace talvara::net::traversal
