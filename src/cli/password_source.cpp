/*
 * PasswordSource binds three CLI11 options to its string fields. After parsing, checkOneSource
 * validates them, and read takes the password from the first source given, in this order: file,
 * environment variable, descriptor, and otherwise the terminal. addTo sets the option pointers
 * that every other method dereferences, so it must be called before any of them.
 */
#include "password_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "io/atomic_file.h"
#include "terminal_prompt.h"

namespace quillmark::cli {
namespace {

// A password line is short; reading stops here so a huge file cannot fill the memory.
constexpr std::size_t kLongestLine = 4096;

// The first line of fd, without its line end, read a byte at a time so nothing after it is
// consumed (the descriptor may be shared).
std::string firstLineOf(int fd, const std::string& name, Language language) {
    std::string line;
    char c = 0;
    // At most kLongestLine bytes are taken; anything beyond that stays unread.
    while (line.size() < kLongestLine) {
        const ssize_t got = ::read(fd, &c, 1);
        // A read interrupted by a signal is retried rather than treated as an error.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw fileError(language, texts::cannotRead, name, errno);
        // End of input also ends the line, so an empty file gives an empty password.
        if (got == 0 || c == '\n') break;
        line += c;
    }
    // A CR before the LF is removed, so files with CR LF line ends give the same password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int descriptorNumber(const std::string& text, Language language) {
    int number = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a non-negative integer: "3" is accepted, while "3x", "-1" and "" are
    // refused.
    if (error != std::errc() || end != text.data() + text.size() || number < 0) {
        throw usageError(language, texts::badDescriptor, {text});
    }
    return number;
}

}  // namespace

void PasswordSource::addTo(CLI::App& command, const Session& session) {
    const Language language = session.language;
    const std::string group(texts::passwordGroup.in(language));
    fileOption_ =
        withPlaceholder(command.add_option("--password-file", file_,
                                           std::string(texts::passwordFileOption.in(language))),
                        texts::filePlaceholder, session)
            ->group(group);
    environmentOption_ =
        withPlaceholder(command.add_option("--password-env", environment_,
                                           std::string(texts::passwordEnvOption.in(language))),
                        texts::namePlaceholder, session)
            ->group(group);
    descriptorOption_ =
        withPlaceholder(command.add_option("--password-fd", descriptor_,
                                           std::string(texts::passwordFdOption.in(language))),
                        texts::numberPlaceholder, session)
            ->group(group);
}

void PasswordSource::checkOneSource(Language language) const {
    std::vector<std::string> given;
    // The options are checked in a fixed order, so the error names the first two given in this
    // order.
    for (const CLI::Option* option : {fileOption_, environmentOption_, descriptorOption_}) {
        if (option->count() > 0) given.push_back(option->get_name());
    }
    if (given.size() > 1) {
        throw usageError(language, texts::passwordSourcesTogether, {given[0], given[1]});
    }
    // The descriptor text is validated now so a bad number fails at option checking; the value
    // itself is not needed yet.
    if (descriptorOption_->count() > 0) descriptorNumber(descriptor_, language);
    // An empty file name is refused; an empty environment variable name is not checked here.
    if (fileOption_->count() > 0 && file_.empty()) {
        throw usageError(language, texts::emptyFileName, {"--password-file"});
    }
}

bool PasswordSource::given() const {
    return fileOption_->count() + environmentOption_->count() + descriptorOption_->count() > 0;
}

bool PasswordSource::readsStandardInput() const {
    // The text is compared, so only the spelling "0" counts as standard input.
    return descriptorOption_->count() > 0 && descriptor_ == "0";
}

std::string PasswordSource::read(Language language, const BilingualText& prompt,
                                 std::optional<BilingualText> againPrompt) const {
    checkOneSource(language);
    if (fileOption_->count() > 0) {
        const UniqueFd fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd) throw fileError(language, texts::cannotOpen, file_, errno);
        return firstLineOf(fd.get(), file_, language);
    }
    if (environmentOption_->count() > 0) {
        const char* value = std::getenv(environment_.c_str());
        // An unset variable is refused, but a variable set to an empty value gives an empty
        // password.
        if (!value) throw usageError(language, texts::environmentNotSet, {environment_});
        return value;
    }
    if (descriptorOption_->count() > 0) {
        const std::string name = "--password-fd " + descriptor_;
        const int fd = descriptorNumber(descriptor_, language);
        const int flags = ::fcntl(fd, F_GETFL);
        // Only a descriptor opened write-only is refused here. If fcntl fails, as it does for a
        // closed descriptor, the read in firstLineOf reports the error instead.
        if (flags >= 0 && (flags & O_ACCMODE) == O_WRONLY) {
            throw usageError(language, texts::descriptorWriteOnly, {descriptor_});
        }
        return firstLineOf(fd, name, language);
    }
    // The prompt goes through /dev/tty, so it still works when standard input and output are
    // redirected; O_NOCTTY keeps the terminal from becoming the controlling terminal.
    const UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!tty) throw usageError(language, texts::noTerminal);
    const auto ask = [&](const BilingualText& text) {
        std::optional<std::string> answer = readWithoutEcho(tty.get(), text.in(language));
        // When readWithoutEcho gives no answer, the run ends with kCancelled and the passwordEmpty
        // text.
        if (!answer) throw CliError(kCancelled, std::string(texts::passwordEmpty.in(language)));
        return std::move(*answer);
    };
    std::string password = ask(prompt);
    // The second prompt is shown only when againPrompt is given; if the two answers differ, a
    // usage error is thrown.
    if (againPrompt && ask(*againPrompt) != password)
        throw usageError(language, texts::passwordsDiffer);
    return password;
}

}  // namespace quillmark::cli
