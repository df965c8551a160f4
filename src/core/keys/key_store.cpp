#include "keys/key_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "io/atomic_file.h"
#include "keys/key_text.h"
#include "texts/key_messages.h"
#include "texts/user_error.h"

namespace quillmark {
namespace {

constexpr std::string_view kBlank = " ";

std::string filled(std::string text) { return text.empty() ? std::string(kBlank) : text; }

// An entry as the store holds it: empty fields as a blank.
PublicKeyEntry stored(PublicKeyEntry entry) {
    return {filled(std::move(entry.name)), filled(std::move(entry.email)),
            filled(std::move(entry.key))};
}

// Holds the store's folder locked, so that two writers never read and write the store at once.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& store) {
        const std::filesystem::path folder =
            store.parent_path().empty() ? "." : store.parent_path();
        folder_ = UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder_)
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot open " + folder.string());
        while (::flock(folder_.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                throw std::system_error(errno, std::generic_category(),
                                        "Cannot lock " + folder.string());
            }
        }
    }

private:
    UniqueFd folder_;  // closing it releases the lock
};

}  // namespace

std::vector<PublicKeyEntry> parseStoreText(std::string_view plain) {
    const std::vector<std::string> lines = splitKeyLines(plain);
    const auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    std::vector<PublicKeyEntry> entries;
    for (std::size_t k = 0; k < lines.size(); k += 3) {
        if (lines[k].empty()) continue;
        entries.push_back(stored({line(k), line(k + 1), line(k + 2)}));
    }
    return entries;
}

std::string storeText(const std::vector<PublicKeyEntry>& entries) {
    std::vector<std::string> lines;
    lines.reserve(entries.size() * 3);
    for (const PublicKeyEntry& entry : entries) {
        PublicKeyEntry written = stored(entry);
        lines.push_back(std::move(written.name));
        lines.push_back(std::move(written.email));
        lines.push_back(std::move(written.key));
    }
    return joinKeyLines(lines);
}

std::vector<PublicKeyEntry> loadKeyStore(const std::filesystem::path& store) {
    std::optional<std::string> text;
    try {
        text = readKeyFileText(store);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory) return {};
        throw UserError(texts::keyStoreCorrupt,
                        store.string() + " (" + error.code().message() + ")");
    }
    if (text && text->empty()) return {};
    const auto plain = text ? decodeKeyText(*text) : std::nullopt;
    if (!plain) throw UserError(texts::keyStoreCorrupt, store.string());
    return parseStoreText(*plain);
}

PublicKeyEntry importPublicKey(const std::filesystem::path& publicKeyFile,
                               const std::filesystem::path& store) {
    PublicKeyEntry entry = stored(readPublicKeyFile(publicKeyFile));
    if (!store.parent_path().empty()) std::filesystem::create_directories(store.parent_path());
    const StoreLock lock(store);
    std::vector<PublicKeyEntry> entries = loadKeyStore(store);
    if (std::find(entries.begin(), entries.end(), entry) != entries.end()) {
        throw UserError(texts::keyAlreadyEntered);
    }
    entries.push_back(entry);
    saveKeyFile(store, storeText(entries));
    return entry;
}

void deletePublicKey(const PublicKeyEntry& entry, const std::filesystem::path& store) {
    std::error_code ignored;
    if (!std::filesystem::exists(store, ignored)) throw UserError(texts::keyNotInStore);
    const StoreLock lock(store);
    std::vector<PublicKeyEntry> entries = loadKeyStore(store);
    const auto at = std::find(entries.begin(), entries.end(), stored(entry));
    if (at == entries.end()) throw UserError(texts::keyNotInStore);
    entries.erase(at);
    if (entries.empty()) {
        std::filesystem::remove(store);
    } else {
        saveKeyFile(store, storeText(entries));
    }
}

}  // namespace quillmark
