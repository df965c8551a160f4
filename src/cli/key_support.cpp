#include "key_support.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "cli_error.h"
#include "exit_codes.h"
#include "io/text_encoding.h"
#include "message_input.h"

namespace quillmark::cli {
namespace {

// Windows-1252 letters in lower case: ASCII, and the Latin-1 capitals À-Þ (but ×).
char lowered(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') return static_cast<char>(byte + 32);
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return static_cast<char>(byte + 32);
    return c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowered(x) == lowered(y);
           });
}

std::string candidateList(const std::vector<PublicKeyEntry>& entries,
                          const std::vector<std::size_t>& indexes) {
    std::string list;
    for (const std::size_t index : indexes) {
        list += "\n  " + std::to_string(index + 1) + "  " + ownerOf(entries[index]);
    }
    return list;
}

}  // namespace

KeyFiles keyFilesOfThisRun() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return KeyFiles(dataFolder(error ? std::filesystem::path() : executable.parent_path()));
}

const PublicKeyEntry& selectEntry(const std::vector<PublicKeyEntry>& entries,
                                  const std::string& selection, Language language) {
    if (entries.empty()) throw CliError(kRefused, std::string(texts::storeEmpty.in(language)));
    std::vector<std::size_t> matches;
    std::string stored;
    try {
        stored = utf8ToWindows1252(selection);
    } catch (const UserError&) {
        // No stored name holds such a character: only the number could match, and it does not.
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!stored.empty() && (sameIgnoringCase(entries[i].name, stored) ||
                                sameIgnoringCase(entries[i].email, stored))) {
            matches.push_back(i);
        }
    }
    std::size_t number = 0;
    const auto [end, failure] =
        std::from_chars(selection.data(), selection.data() + selection.size(), number);
    if (failure == std::errc() && end == selection.data() + selection.size() && number >= 1 &&
        number <= entries.size() &&
        std::find(matches.begin(), matches.end(), number - 1) == matches.end()) {
        matches.push_back(number - 1);
    }
    if (matches.size() == 1) return entries[matches.front()];
    if (matches.empty()) {
        std::vector<std::size_t> all(entries.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
        throw CliError(kRefused, texts::recipientUnknown.in(language, {selection}) +
                                     candidateList(entries, all));
    }
    std::sort(matches.begin(), matches.end());
    throw CliError(kRefused, texts::recipientAmbiguous.in(language, {selection}) +
                                 candidateList(entries, matches));
}

std::string ownerOf(const PublicKeyEntry& entry) {
    return utf8FromStored(entry.name) + " <" + utf8FromStored(entry.email) + ">";
}

std::string storedField(const std::string& utf8, const BilingualText& refusal, Language language) {
    try {
        return utf8ToWindows1252(utf8);
    } catch (const UserError& error) {
        throw CliError(kRefused, refusal.in(language, {localizedDetail(error.detail(), language)}));
    }
}

}  // namespace quillmark::cli
