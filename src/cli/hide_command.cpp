/*
 * Implements the hide verb. addHideVerb registers the picture operand, -o, -m, --to, --force and
 * the password options into one shared HideOptions, and the returned action runs runHide on them.
 * runHide checks the arguments and the picture, resolves where the result goes, reads the message,
 * and then either picks a stored recipient key or reads a password. It then calls hideForRecipient
 * or hidePicture. A result bound to standard output is first written into a ScratchFolder and then
 * copied out. Either way, a size report follows unless the session is quiet.
 */
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <system_error>

#include "cli_error.h"
#include "command_line.h"
#include "descriptor_io.h"
#include "exit_codes.h"
#include "hide_destination.h"
#include "io/atomic_file.h"
#include "key_support.h"
#include "keys/key_store.h"
#include "message/password_pipeline.h"
#include "message/public_key_pipeline.h"
#include "message_input.h"
#include "password_source.h"
#include "picture_input.h"
#include "standard_output.h"

namespace quillmark::cli {
namespace {

// Filled in by the parser set up in addHideVerb. The two Option pointers let runHide ask whether
// -o or --to appeared at all, which the string values alone cannot tell.
struct HideOptions {
    std::vector<std::string> pictures;
    std::string output;
    std::string messageFile;
    std::string recipient;
    bool force = false;
    PasswordSource password;
    CLI::Option* recipientOption = nullptr;
    CLI::Option* outputOption = nullptr;
};

// A private folder for a result bound to standard output, removed with what it holds.
class ScratchFolder {
public:
    // mkdtemp replaces the six X's in the buffer itself, which is why the pattern is a mutable
    // string later taken as the path. A failure is reported as a write error on the pattern.
    explicit ScratchFolder(Language language) {
        std::string pattern = (temporaryFolder() / "quillmark-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw fileError(language, texts::cannotWrite, pattern, errno);
        path_ = pattern;
    }
    // Removes the folder and the copy inside it. The error_code overload keeps removal failures
    // from throwing during destruction or unwinding.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so that exactly one object removes the folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Streams the finished picture to standard output in 64 KiB reads. The loop ends when readSome
// returns zero, and a failing write throws through printOrFail.
void copyToStandardOutput(const std::filesystem::path& file, Language language) {
    const UniqueFd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) throw fileError(language, texts::cannotRead, file, errno);
    char buffer[1 << 16];
    while (const std::size_t got = readSome(in.get(), buffer, sizeof buffer, file, language)) {
        printOrFail(std::string_view(buffer, got), language);
    }
}

// Standard input can feed one thing only.
void refuseStandardInputTwice(const HideOptions& options, Language language) {
    // No -m, or -m "-", means the message comes from standard input.
    const bool messageFromInput = options.messageFile.empty() || options.messageFile == "-";
    // Each bool counts as 0 or 1. A picture "-" with no -m gives 2 and is refused. A picture "-"
    // with -m note.txt and a password not read from standard input gives 1. pictures[0] is safe
    // because runHide checks there is one picture first.
    const int readers =
        (options.pictures[0] == "-") + messageFromInput + options.password.readsStandardInput();
    if (readers > 1) throw usageError(language, texts::standardInputTwice);
}

// Refuses replacing a message in place without --force. Returns the notice to give once an
// ordinary comment has been replaced in place (empty when there is none).
std::string checkComment(const std::string& comment, const PictureInput& picture,
                         const HideDestination& destination, const HideOptions& options,
                         Language language) {
    // Only an in-place rewrite replaces the picture's own comment. For the other destinations
    // there is neither a refusal nor a notice.
    if (destination.kind != HideDestination::Kind::InPlace) return {};
    const PayloadInfo info = inspectComment(comment);
    // A comment already holding a message, whether by password or by public key, would be
    // overwritten; only --force allows that.
    const bool message =
        info.kind == PayloadInfo::Kind::Password || info.kind == PayloadInfo::Kind::PublicKey;
    if (message && !options.force) {
        throw CliError(kRefused,
                       texts::pictureCarriesMessage.in(language, {picture.displayName()}));
    }
    // Kind None gives no notice. Plain text does, with the comment's length in bytes as its count.
    if (info.kind != PayloadInfo::Kind::PlainText) return {};
    return texts::replacingComment.in(language,
                                      {picture.displayName(), std::to_string(comment.size())});
}

// When the picture itself goes to standard output, the report goes to standard error so the two
// never share a stream.
void printReport(const HideResult& result, const std::string& writtenName, bool toStandardError,
                 Language language) {
    const std::string report =
        hideReport(writtenName, result.oldSize, result.newSize, language) + "\n";
    if (toStandardError) {
        writeStandardError(report);
    } else if (const int error = writeStandardOutput(report)) {
        // The picture is written: say so, and that only the report is missing.
        printError(
            texts::reportNotPrinted.in(language, {writtenName, reasonText(error, language)}));
    }
}

// Argument checks that need no input come first. Then come the picture, the destination, the
// recipient, the message and finally the password, so a bad argument or picture fails before
// anything is read or asked.
int runHide(const HideOptions& options, const Session& session) {
    const Language language = session.language;
    // Zero or two pictures are usage errors; this is also what lets later code index pictures[0].
    if (options.pictures.size() != 1) throw usageError(language, texts::takesOnePicture, {"hide"});
    options.password.checkOneSource(language);
    const bool forRecipient = options.recipientOption->count() > 0;
    // --to enciphers to a stored public key, so a password source given alongside it is refused
    // rather than silently ignored.
    if (forRecipient && options.password.given()) {
        throw usageError(language, texts::passwordWithRecipient);
    }
    refuseStandardInputTwice(options, language);

    // The picture is checked before the message and the password are asked.
    PictureInput picture(options.pictures[0], language);
    // Presence is read from the option's count, so "-o ''" stays a given but empty name, which
    // resolveDestination refuses.
    const std::optional<std::string> output =
        options.outputOption->count() > 0 ? std::optional(options.output) : std::nullopt;
    const HideDestination destination =
        resolveDestination(output, picture, options.force, language);
    picture.spool();
    const std::string replacedComment =
        checkComment(picture.readCommentToReplace(), picture, destination, options, language);

    // --to: the recipient is found before the message is asked.
    std::optional<PublicKeyEntry> recipient;
    if (forRecipient) {
        // The --to value selects one entry of the key store loaded for this run, before the
        // message is read.
        recipient = selectEntry(loadStoreOfThisRun(keyFilesOfThisRun(), language),
                                options.recipient, language);
    }

    HideRequest request;
    request.picture = picture.path();
    request.message = readMessageToStore(options.messageFile, language);
    request.mode = forRecipient ? EncryptionMode::Asymmetric : EncryptionMode::Symmetric;
    request.recipientChosen = forRecipient;
    // checkHide first runs with a non-empty password, so the request's other checks can refuse it
    // before the password is asked. In recipient mode this first check is the only one; otherwise
    // the real password is checked again.
    request.password = "placeholder";
    if (const auto failed = checkHide(request)) throw UserError(*failed);
    if (!forRecipient) {
        request.password = passwordToStore(
            options.password.read(language, texts::passwordPrompt, texts::passwordAgainPrompt),
            language);
        if (const auto failed = checkHide(request)) throw UserError(*failed);
    }

    // For standard output, the pipeline writes picture.jpg inside a private folder that is copied
    // out afterwards. scratch removes the folder when runHide returns, after the copy and the
    // report.
    std::optional<ScratchFolder> scratch;
    if (destination.kind == HideDestination::Kind::StandardOutput) {
        scratch.emplace(language);
        request.destinationName = (scratch->path() / "picture.jpg").string();
    } else if (destination.kind == HideDestination::Kind::File) {
        request.destinationName = destination.file.string();
    }
    // The name used in reports and errors: the output file when there is one, otherwise the
    // picture's display name.
    const std::filesystem::path written = destination.kind == HideDestination::Kind::File
                                              ? destination.file
                                              : std::filesystem::path(picture.displayName());
    HideResult result;
    try {
        result = recipient ? hideForRecipient(request, recipient->key) : hidePicture(request);
    } catch (const std::system_error& error) {
        throw fileError(language, texts::cannotWrite,
                        scratch ? picture.displayName() : written.string(), error.code().value());
    }
    // The standard-output case returns here, so no replacement notice is printed for it.
    // checkComment gives none for that destination anyway.
    if (scratch) {
        copyToStandardOutput(result.writtenFile, language);
        if (!session.quiet)
            printReport(result, std::string(texts::standardOutputName.in(language)), true,
                        language);
        return kSuccess;
    }
    // The plain-text replacement notice precedes the report, and quiet suppresses both.
    if (!session.quiet && !replacedComment.empty()) printError(replacedComment);
    if (!session.quiet) printReport(result, written.string(), false, language);
    return kSuccess;
}

}  // namespace

// options lives in a shared_ptr captured by the action, so it outlives this function and is filled
// by parsing before the action runs. session is captured by reference and must outlive the
// returned Verb.
Verb addHideVerb(CLI::App& root, const Session& session) {
    auto options = std::make_shared<HideOptions>();
    const Language language = session.language;
    CLI::App* app = addCommand(root, "hide", texts::hideDescription, texts::hideUsage, session,
                               texts::hideFooter);
    const std::string group(texts::optionsGroup.in(language));
    app->add_option("picture", options->pictures);
    // The Option pointers are kept so runHide can test whether -o or --to appeared.
    options->outputOption =
        withPlaceholder(app->add_option("-o,--output", options->output,
                                        std::string(texts::hideOutputOption.in(language))),
                        texts::filePlaceholder, session)
            ->group(group);
    withPlaceholder(app->add_option("-m,--message-file", options->messageFile,
                                    std::string(texts::hideMessageOption.in(language))),
                    texts::filePlaceholder, session)
        ->group(group);
    options->recipientOption =
        withPlaceholder(app->add_option("--to", options->recipient,
                                        std::string(texts::hideToOption.in(language))),
                        texts::recipientPlaceholder, session)
            ->group(group);
    app->add_flag("--force", options->force, std::string(texts::hideForceOption.in(language)))
        ->group(group);
    options->password.addTo(*app, session);
    return {app, [options, &session] { return runHide(*options, session); }, &options->pictures};
}

}  // namespace quillmark::cli
