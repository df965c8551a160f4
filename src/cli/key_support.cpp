/*
 * Turns a user's selection into one entry of the key store and converts text fields between UTF-8
 * and the stored Windows-1252 form. selectEntry converts the selection to the stored encoding and
 * compares it, ignoring case through lowered, with each entry's name and e-mail address, then also
 * tries it as a 1-based entry number. When this gives no single match, the refusal lists
 * candidates: closeEntries ranks entries by substring match or by bounded edit distance from
 * distanceWithin, and candidateList prints them through ownerOf and shownField. The remaining
 * functions find the key files beside the running executable and load the store, rewording read
 * failures as file errors.
 */
#include "key_support.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "cli_error.h"
#include "exit_codes.h"
#include "io/text_encoding.h"
#include "keys/key_store.h"
#include "message_input.h"
#include "printable_text.h"
#include "texts/messages.h"

namespace quillmark::cli {
namespace {

// Windows-1252 letters in lower case: ASCII, and the Latin-1 capitals À-Þ (but ×).
char lowered(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Adding 32 moves each capital to its lower-case form in both ranges, for example 0xC9 to
    // 0xE9; every other byte, including bytes that are already lower case, comes back unchanged.
    if (byte >= 'A' && byte <= 'Z') return static_cast<char>(byte + 32);
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return static_cast<char>(byte + 32);
    return c;
}

// Each byte lowers to exactly one byte, so texts of different sizes can never be equal; the size
// test also keeps std::equal from reading past the end of b.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowered(x) == lowered(y);
           });
}

std::string loweredText(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = lowered(c);
    return result;
}

// The edit distance of a and b when it is at most limit, else limit + 1; only the cells near
// the diagonal are computed, so a long text costs its length times the limit.
std::size_t distanceWithin(std::string_view a, std::string_view b, std::size_t limit) {
    // far marks "too distant"; every cell is capped at it, so distances beyond the limit all
    // collapse into this one value.
    const std::size_t far = limit + 1;
    // The length difference is a lower bound on the distance: "ab" against "abcdef" with limit 2
    // differs by 4, so far is returned without building a table.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return far;
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    // The first row is the cost of building b's first j bytes from nothing, which takes j
    // insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = std::min(j, far);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Only columns within limit of the diagonal are computed: for i = 5 and limit 2 these are
        // columns 3 to 7.
        const std::size_t from = i > limit ? i - limit : 1;
        const std::size_t to = std::min(b.size(), i + limit);
        // The swap below reuses the older row, so cells outside the band must be reset to far;
        // otherwise the next row would read stale values from two rows back.
        std::fill(current.begin(), current.end(), far);
        current[0] = std::min(i, far);
        std::size_t best = current[0];
        for (std::size_t j = from; j <= to; ++j) {
            const std::size_t replaced = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            // Substitution (0 when the bytes match), deletion and insertion; the cheapest becomes
            // the cell, capped at far.
            current[j] = std::min({replaced, previous[j] + 1, current[j - 1] + 1, far});
            best = std::min(best, current[j]);
        }
        // Costs never fall from one row to the next, so once a whole row reaches far the final
        // distance must exceed the limit as well.
        if (best >= far) return far;
        std::swap(previous, current);
    }
    // After the last swap, previous holds the final row, and its last cell compares all of a with
    // all of b.
    return previous[b.size()];
}

// The entries close to an unknown selection (lowered, Windows-1252), closest first: those whose
// name or e-mail address holds it, then those a few edits away.
std::vector<std::size_t> closeEntries(const std::vector<PublicKeyEntry>& entries,
                                      std::string_view selection) {
    // An empty selection has no candidates; selectEntry also passes an empty text when the
    // selection could not be converted.
    if (selection.empty()) return {};
    // The tolerance grows with length: 1 to 5 bytes allow 1 edit, 6 to 8 allow 2, 9 or more allow
    // 3.
    const std::size_t limit = std::clamp<std::size_t>(selection.size() / 3, 1, 3);
    std::vector<std::pair<std::size_t, std::size_t>> ranked;  // (distance, index)
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::size_t best = limit + 1;
        for (const std::string* field : {&entries[i].name, &entries[i].email}) {
            const std::string folded = loweredText(*field);
            // Containment counts only from 3 bytes on, so a one- or two-byte selection cannot
            // match almost every entry; a hit ranks as distance 0 and ends the search for this
            // entry.
            if (selection.size() >= 3 && folded.find(selection) != std::string::npos) {
                best = 0;
                break;
            }
            best = std::min(best, distanceWithin(selection, folded, limit));
        }
        // An entry is kept by the closer of its two fields.
        if (best <= limit) ranked.emplace_back(best, i);
    }
    const std::size_t kept = std::min(ranked.size(), kMostCandidates);
    // Pairs sort by distance, then by index, so candidates at equal distance stay in store order;
    // only the first kept positions are ordered.
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                      ranked.end());
    std::vector<std::size_t> indexes;
    for (std::size_t k = 0; k < kept; ++k) indexes.push_back(ranked[k].second);
    return indexes;
}

std::string candidateList(const std::vector<PublicKeyEntry>& entries,
                          const std::vector<std::size_t>& indexes) {
    std::string list;
    for (const std::size_t index : indexes) {
        // The number shown is index + 1, the same 1-based number selectEntry accepts as a
        // selection.
        list += "\n  " + std::to_string(index + 1) + "  " + ownerOf(entries[index]);
    }
    return list;
}

}  // namespace

KeyFiles keyFilesOfThisRun() {
    std::error_code error;
    // /proc/self/exe links to the running executable; when it cannot be read, an empty path is
    // passed instead of the executable's folder.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return KeyFiles(dataFolder(error ? std::filesystem::path() : executable.parent_path()));
}

const PublicKeyEntry& selectEntry(const std::vector<PublicKeyEntry>& entries,
                                  const std::string& selection, Language language) {
    // An empty store is refused before the selection is examined.
    if (entries.empty()) throw CliError(kRefused, std::string(texts::storeEmpty.in(language)));
    std::vector<std::size_t> matches;
    std::string stored;
    try {
        // If conversion fails, stored stays empty; this turns off name and e-mail matching below,
        // and closeEntries then finds no candidates.
        stored = utf8ToWindows1252(selection);
    } catch (const UserError&) {
        // No stored name holds such a character: only the number could match, and it does not.
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The empty test keeps an empty selection from matching an entry whose name or e-mail
        // address is empty.
        if (!stored.empty() && (sameIgnoringCase(entries[i].name, stored) ||
                                sameIgnoringCase(entries[i].email, stored))) {
            matches.push_back(i);
        }
    }
    std::size_t number = 0;
    const auto [end, failure] =
        std::from_chars(selection.data(), selection.data() + selection.size(), number);
    // The whole selection must be a number from 1 to the entry count: "2x", " 2" and "+2" do not
    // count. An entry whose own name is "3" and which is also entry 3 is matched only once.
    if (failure == std::errc() && end == selection.data() + selection.size() && number >= 1 &&
        number <= entries.size() &&
        std::find(matches.begin(), matches.end(), number - 1) == matches.end()) {
        matches.push_back(number - 1);
    }
    // Two matches, such as entry 1 named "2" together with entry 2 chosen by number, fall through
    // and are reported as ambiguous.
    if (matches.size() == 1) return entries[matches.front()];
    const std::string shownSelection = printable(selection);
    if (matches.empty()) {
        // The selection is lowered the same way closeEntries lowers the fields, so containment
        // ignores case.
        const std::vector<std::size_t> close = closeEntries(entries, loweredText(stored));
        if (close.empty()) {
            throw CliError(kRefused,
                           texts::recipientUnknownNoneClose.in(language, {shownSelection}));
        }
        throw CliError(kRefused, texts::recipientUnknown.in(language, {shownSelection}) +
                                     candidateList(entries, close));
    }
    // The number match is appended last, so sorting puts the listed entries back into store order.
    std::sort(matches.begin(), matches.end());
    throw CliError(kRefused, texts::recipientAmbiguous.in(language, {shownSelection}) +
                                 candidateList(entries, matches));
}

std::vector<PublicKeyEntry> loadStoreOfThisRun(const KeyFiles& files, Language language) {
    try {
        // Only std::system_error is reworded; every other failure from loadKeyStore passes through
        // unchanged.
        return loadKeyStore(files.store);
    } catch (const std::system_error& error) {
        throw fileError(language, texts::cannotRead, printable(files.store.string()),
                        error.code().value());
    }
}

// The field is decoded to UTF-8 and then escaped in the field layout, so line breaks and control
// characters show as escapes.
std::string shownField(std::string_view stored) { return printable(utf8FromStored(stored)); }

std::string ownerOf(const PublicKeyEntry& entry) {
    return shownField(entry.name) + " <" + shownField(entry.email) + ">";
}

std::string storedField(const std::string& utf8, const BilingualText& unrepresentable,
                        const BilingualText& notUtf8, Language language) {
    try {
        return utf8ToWindows1252(utf8);
    } catch (const UserError& error) {
        const BilingualText& refusal =
            error.text() == texts::invalidUtf8 ? notUtf8 : unrepresentable;
        throw CliError(kRefused, refusal.in(language, {localizedDetail(error.detail(), language)}));
    }
}

}  // namespace quillmark::cli
