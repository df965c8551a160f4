/*
 * Reads and rewrites the public key store. parseStoreText and storeText convert between entries
 * and line triples, and loadKeyStore decodes the file and turns its errors into messages.
 * addPublicKey and deletePublicKey read the store, change it and replace it while holding the data
 * folder's lock. Every entry passes through stored(), which turns empty fields into one blank, so
 * entries compare alike whether they came from the file or from a caller.
 */
#include "keys/key_store.h"

#include <algorithm>
#include <system_error>

#include "io/atomic_file.h"
#include "keys/data_folder.h"
#include "keys/data_folder_lock.h"
#include "keys/key_text.h"
#include "keys/stale_temporaries.h"
#include "texts/key_messages.h"
#include "texts/user_error.h"

namespace quillmark {
namespace {

constexpr std::string_view kBlank = " ";

// An empty field becomes " ", while a field that is already " " stays as it is, so after stored()
// the two are equal.
std::string filled(std::string text) { return text.empty() ? std::string(kBlank) : text; }

// An entry as the store holds it: empty fields as a blank.
PublicKeyEntry stored(PublicKeyEntry entry) {
    return {filled(std::move(entry.name)), filled(std::move(entry.email)),
            filled(std::move(entry.key))};
}

KeyFiles keyFilesOfStore(const std::filesystem::path& store) {
    // A bare name such as "Keys.dat" has an empty parent, so "." is used as the data folder.
    return KeyFiles(store.parent_path().empty() ? std::filesystem::path(".") : store.parent_path());
}

// Replaces the store's file with entries, refusing a file that its reader would refuse.
void saveStore(const std::filesystem::path& store, const std::vector<PublicKeyEntry>& entries) {
    const std::string plain = storeText(entries);
    // Checked on the plain text before encoding: a store that is too large is refused before
    // anything is written.
    if (plain.size() > kLongestKeyFilePlainText)
        throw UserError(texts::keyStoreFull, store.string());
    const std::string text = encodeKeyText(plain);
    // The encoded text is also tested the way the reader tests it before the old store is
    // replaced.
    if (!isReadableKeyFile(plain, text)) throw UserError(texts::keyStoreFull, store.string());
    AtomicFileWriter file(store);
    file.write(text);
    file.commit();
}

}  // namespace

std::vector<PublicKeyEntry> parseStoreText(std::string_view plain) {
    const std::vector<std::string> lines = splitKeyLines(plain);
    // A trailing triple that is cut short reads its missing lines as empty, which stored() turns
    // into blanks.
    const auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    std::vector<PublicKeyEntry> entries;
    for (std::size_t k = 0; k < lines.size(); k += 3) {
        // Only the name decides skipping: the lines "", "a@b", "K" give no entry.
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
        // A missing store counts as empty; invalid_argument and is_a_directory mean the path is
        // not a regular file.
        if (error.code() == std::errc::no_such_file_or_directory) return {};
        if (error.code() == std::errc::invalid_argument ||
            error.code() == std::errc::is_a_directory)
            throw UserError(texts::keyStoreNotAFile, store.string());
        throw;
    }
    // An empty file holds no entries. No text, or text that does not decode, gives
    // keyStoreCorrupt.
    if (text && text->empty()) return {};
    const auto plain = text ? decodeKeyText(*text) : std::nullopt;
    if (!plain) throw UserError(texts::keyStoreCorrupt, store.string());
    return parseStoreText(*plain);
}

PublicKeyEntry importPublicKey(const std::filesystem::path& publicKeyFile,
                               const std::filesystem::path& store) {
    return addPublicKey(readPublicKeyFile(publicKeyFile), store);
}

PublicKeyEntry addPublicKey(const PublicKeyEntry& imported, const std::filesystem::path& store) {
    PublicKeyEntry entry = stored(imported);
    const KeyFiles files = keyFilesOfStore(store);
    // The lock is held from reading to replacing, so two additions cannot both read the old store
    // and lose one entry.
    const DataFolderLock lock(files.folder);
    removeStaleTemporaries(files);
    std::vector<PublicKeyEntry> entries = loadKeyStore(store);
    // Both sides have passed through stored(), so an empty e-mail matches a stored blank.
    if (std::find(entries.begin(), entries.end(), entry) != entries.end()) {
        throw UserError(texts::keyAlreadyEntered);
    }
    entries.push_back(entry);
    saveStore(store, entries);
    return entry;
}

void deletePublicKey(const PublicKeyEntry& entry, const std::filesystem::path& store) {
    std::error_code ignored;
    if (!std::filesystem::exists(store, ignored)) throw UserError(texts::keyNotInStore);
    const KeyFiles files = keyFilesOfStore(store);
    const DataFolderLock lock(files.folder);
    removeStaleTemporaries(files);
    std::vector<PublicKeyEntry> entries = loadKeyStore(store);
    // Only the first equal entry is removed; a duplicate further on stays.
    const auto at = std::find(entries.begin(), entries.end(), stored(entry));
    if (at == entries.end()) throw UserError(texts::keyNotInStore);
    entries.erase(at);
    if (entries.empty()) {
        // An emptied store is removed rather than saved with no entries.
        std::filesystem::remove(store);
    } else {
        saveStore(store, entries);
    }
}

}  // namespace quillmark
