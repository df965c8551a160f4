/*
 * Reads the message to hide, either from standard input or from a file, with the read capped at
 * the longest text that could be acceptable. It then rejects NUL bytes and UTF-16 or UTF-32 marks,
 * removes a UTF-8 mark and one final line break, converts the text to the stored encoding and
 * checks the stored length. Core error details are translated into French by localizedDetail.
 * Passwords are converted separately, with errors that include no detail.
 */
#include "message_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "cli_error.h"
#include "descriptor_io.h"
#include "exit_codes.h"
#include "io/atomic_file.h"
#include "io/text_encoding.h"
#include "message/password_pipeline.h"
#include "standard_output.h"
#include "texts/messages.h"

namespace quillmark::cli {
namespace {

// A Windows-1252 character takes at most 3 bytes of UTF-8 (€ and the other 80-9F letters), a line
// break as LF at least 1 byte for 2 stored: nothing longer than this can be acceptable.
constexpr std::size_t kLongestAcceptableInput = 3 * kMaximumMessageLength + 5;

std::string readBounded(int fd, const std::string& name, Language language) {
    std::string text;
    char buffer[1 << 16];
    // Reading goes on while the text is within the limit, so input that is too long ends up with
    // more than the limit, which the caller detects. At most one buffer beyond the limit is held.
    while (text.size() <= kLongestAcceptableInput) {
        const std::size_t got = readSome(fd, buffer, sizeof buffer, name, language);
        if (got == 0) break;
        text.append(buffer, got);
    }
    return text;
}

std::string groupedNumber(std::size_t value, Language language) {
    // Thousands are separated by a comma in English and by a space in French.
    return groupThousands(value, language == Language::English ? "," : " ");
}

}  // namespace

std::string localizedDetail(std::string detail, Language language) {
    if (language == Language::English) return detail;
    for (const auto& [english, french] :
         {std::pair<std::string_view, std::string_view>{" at line ", " à la ligne "},
          {", column ", ", colonne "},
          {"byte ", "octet "}}) {
        if (const auto at = detail.find(english); at != std::string::npos)
            detail.replace(at, english.size(), french);
    }
    return detail;
}

namespace {

void refuseEncodingOf(std::string_view text, Language language) {
    const auto startsWith = [&](std::string_view bom) { return text.starts_with(bom); };
    using namespace std::string_view_literals;
    // The UTF-32 little-endian mark begins with the UTF-16 little-endian mark, so UTF-32 must be
    // tested first or it would be reported as UTF-16.
    if (startsWith("\xFF\xFE\0\0"sv) || startsWith("\0\0\xFE\xFF"sv)) {
        throw CliError(kRefused, std::string(texts::messageUtf32.in(language)));
    }
    if (startsWith("\xFF\xFE"sv) || startsWith("\xFE\xFF"sv))
        throw CliError(kRefused, std::string(texts::messageUtf16.in(language)));
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        // The NUL position is reported counting from 1, so a NUL in the first byte is reported as
        // byte 1.
        throw CliError(kRefused, texts::messageHasNul.in(language, {std::to_string(nul + 1)}));
    }
}

}  // namespace

std::string readMessageToStore(const std::string& file, Language language) {
    std::string text;
    if (file.empty() || file == "-") {
        // The hint goes to standard error, and only when standard input is a terminal, so piped
        // input produces no extra output.
        if (::isatty(STDIN_FILENO))
            writeStandardError(std::string(texts::messagePrompt.in(language)) + "\n");
        text =
            readBounded(STDIN_FILENO, std::string(texts::standardInputName.in(language)), language);
    } else {
        const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd) throw fileError(language, texts::cannotOpen, file, errno);
        text = readBounded(fd.get(), file, language);
    }
    const std::string_view tooLong = texts::messageOverLimit.in(language);
    // This check works on raw bytes, before any decoding, and uses the bound that readBounded
    // stopped at.
    if (text.size() > kLongestAcceptableInput) {
        throw CliError(kRefused,
                       texts::messageFarTooLong.in(
                           language, {tooLong, groupedNumber(kLongestAcceptableInput, language)}));
    }
    // The byte-order-mark checks must run before the UTF-8 mark is removed on the next line.
    refuseEncodingOf(text, language);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // Only one final line break is dropped; "\r\n" is tested first so that no CR is left behind.
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
        text.pop_back();
    }
    std::string stored;
    try {
        stored = storedFromUtf8(text);
    } catch (const UserError& error) {
        throw CliError(kRefused, std::string(error.text().in(language)) + ": " +
                                     localizedDetail(error.detail(), language));
    }
    // This is the exact limit, applied to the converted text; the size reported is the stored
    // size, not the input size.
    if (messageOverLimit(stored)) {
        throw CliError(kRefused, texts::messageTooLongLimit.in(
                                     language, {tooLong, groupedNumber(stored.size(), language)}));
    }
    return stored;
}

std::string passwordToStore(const std::string& utf8, Language language) {
    try {
        return utf8ToWindows1252(utf8);
    } catch (const UserError& error) {
        // The error's detail, which could quote the offending character, is not used here, unlike
        // in readMessageToStore.
        const BilingualText& text = error.text() == texts::invalidUtf8
                                        ? texts::passwordInvalidUtf8
                                        : texts::passwordUnrepresentableCharacter;
        throw CliError(kRefused, std::string(text.in(language)));
    }
}

}  // namespace quillmark::cli
