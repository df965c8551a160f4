/*
 * Builds the CLI11 command tree for quillmark-cli, parses the arguments once and runs the single
 * verb the parse selected. runCommandLine registers the global options, then each verb through its
 * add...Verb function. That function returns a Verb tying a CLI11 sub-app to a run callback and an
 * optional operand list. addCommand gives every command the same group, help flag, fallthrough,
 * extras policy and a usage line kept in the shared HelpFormatter. After parsing, CLI11 errors
 * become worded usage errors, leftovers are refused, and operands after "--" join the chosen
 * verb's list before its run is called.
 */
#include "command_line.h"

#include <algorithm>
#include <memory>

#include "cli_error.h"
#include "exit_codes.h"
#include "help_formatter.h"
#include "standard_output.h"

#ifndef QUILLMARK_VERSION
// Builds that do not define the version print "quillmark-cli unknown" for --version.
#define QUILLMARK_VERSION "unknown"
#endif

namespace quillmark::cli {
namespace {

// The static cast relies on every app carrying the HelpFormatter that runCommandLine sets on root
// before any command is added, which sub-commands receive from their parent.
std::shared_ptr<HelpFormatter> formatterOf(const CLI::App& app) {
    return std::static_pointer_cast<HelpFormatter>(app.get_formatter());
}

// The option an error message of CLI11 names: its first word starting with "-".
std::string optionNamedIn(const std::string& message) {
    // Words are split at space, colon, equals and comma; for a message "--output: bad", this
    // returns "--output". A word must have at least two characters, so a lone "-" is skipped, and
    // with no such word the whole message is returned.
    std::size_t start = 0;
    while (start < message.size()) {
        const std::size_t end = std::min(message.find_first_of(" :=,", start), message.size());
        if (end > start + 1 && message[start] == '-') return message.substr(start, end - start);
        start = end + 1;
    }
    return message;
}

CliError translated(const CLI::ParseError& error, Language language) {
    const std::string option = optionNamedIn(error.what());
    // Only ArgumentMismatch maps to optionNeedsValue; every other parse error reads as an invalid
    // value.
    if (error.get_name() == "ArgumentMismatch")
        return usageError(language, texts::optionNeedsValue, {option});
    return usageError(language, texts::badOptionValue, {option});
}

// The sub-command chain the parse selected, deepest last.
std::vector<CLI::App*> selectedChain(CLI::App& root) {
    std::vector<CLI::App*> chain;
    // Follows the first selected sub-command at each level; because root and key each accept at
    // most one, "key list" yields [key, list].
    for (CLI::App* app = &root;;) {
        const auto selected = app->get_subcommands();
        if (selected.empty()) return chain;
        app = selected.front();
        chain.push_back(app);
    }
}

void refuseExtras(const CLI::App& root, bool commandChosen, Language language) {
    // With recurse set, leftovers of root and of its sub-commands are collected; allow_extras
    // keeps them here instead of failing the parse.
    const std::vector<std::string> extras = root.remaining(true);
    if (extras.empty()) return;
    const std::string& first = extras.front();
    // A leftover starting with "-" is reported as an option whether or not a command was chosen; a
    // lone "-" counts as a word.
    if (first.size() > 1 && first[0] == '-')
        throw usageError(language, texts::unknownOption, {first});
    if (!commandChosen) throw usageError(language, texts::unknownCommand, {first});
    throw usageError(language, texts::unexpectedArgument, {first});
}

// help [COMMAND [SUB-COMMAND]]: the help of the command named.
Verb addHelpVerb(CLI::App& root, const Session& session) {
    // The list lives in a shared_ptr so that both the run lambda and the Verb's operand pointer
    // still reach it after this function returns.
    auto words = std::make_shared<std::vector<std::string>>();
    CLI::App* app = addCommand(root, "help", texts::helpDescription, texts::helpUsage, session);
    app->add_option("command", *words);
    auto run = [&root, words, &session] {
        const CLI::App* target = &root;
        std::string name = root.get_name();
        for (const std::string& word : *words) {
            const CLI::App* next = nullptr;
            // An empty filter lists every sub-command of target, not only those the parse
            // selected.
            for (const CLI::App* sub : target->get_subcommands({})) {
                if (sub->get_name() == word) next = sub;
            }
            // For example, "help key lst" fails on "lst" after "key" is found.
            if (!next) throw usageError(session.language, texts::unknownCommand, {word});
            target = next;
            name += " " + word;
        }
        printOrFail(formatterOf(root)->make_help(target, name, CLI::AppFormatMode::Normal),
                    session.language);
        return int{kSuccess};
    };
    // Handing out the list lets operands after "--" land where the help lookup reads its words.
    return {app, run, words.get()};
}

}  // namespace

CLI::App* addCommand(CLI::App& parent, const std::string& name, const BilingualText& description,
                     const BilingualText& usage, const Session& session,
                     std::optional<BilingualText> footer) {
    CLI::App* app = parent.add_subcommand(name, std::string(description.in(session.language)));
    app->group(std::string(texts::commandsGroup.in(session.language)));
    app->set_help_flag("-h,--help", std::string(texts::helpOption.in(session.language)));
    // fallthrough passes options this command does not know up to its parent, so global options
    // such as --quiet still work after the command name.
    app->fallthrough();
    app->allow_extras();
    formatterOf(parent)->setUsage(app, std::string(usage.in(session.language)));
    // CLI11 hands the parent's footer down; a command shows its own or none.
    app->footer(footer ? std::string(footer->in(session.language)) : std::string());
    // The usage and footer set above are worded once, in session.language, when the command is
    // built.
    return app;
}

CLI::Option* withPlaceholder(CLI::Option* option, const BilingualText& placeholder,
                             const Session& session) {
    return option->option_text(std::string(placeholder.in(session.language)));
}

int runCommandLine(std::span<char* const> args, Session& session) {
    const Language language = session.language;
    CLI::App root(std::string(texts::programDescription.in(language)), "quillmark-cli");
    auto formatter = std::make_shared<HelpFormatter>(language);
    root.formatter(formatter);
    formatter->setUsage(&root, std::string(texts::programUsage.in(session.language)));
    root.footer(std::string(texts::programFooter.in(language)));
    root.set_help_flag("-h,--help", std::string(texts::helpOption.in(language)));
    root.allow_extras();
    // Zero is allowed so --help and --version work without a command; more than one is refused by
    // CLI11.
    root.require_subcommand(0, 1);
    const std::string global(texts::globalOptionsGroup.in(language));
    root.get_help_ptr()->group(global);
    std::string lang;
    bool version = false;
    // The value is only checked after parsing; every text built in this function uses
    // session.language, which is fixed before the call.
    withPlaceholder(root.add_option("--lang", lang, std::string(texts::langOption.in(language))),
                    texts::languagePlaceholder, session)
        ->group(global);
    root.add_flag("-q,--quiet", session.quiet, std::string(texts::quietOption.in(language)))
        ->group(global);
    root.add_flag("--version", version, std::string(texts::versionOption.in(language)))
        ->group(global);

    std::vector<Verb> verbs;
    verbs.push_back(addHideVerb(root, session));
    verbs.push_back(addShowVerb(root, session));
    verbs.push_back(addInfoVerb(root, session));
    CLI::App* key = addCommand(root, "key", texts::keyDescription, texts::keyUsage, session);
    key->require_subcommand(0, 1);
    // Each key sub-verb is registered under key, which also accepts at most one sub-command.
    for (const auto add :
         {addKeyCreateVerb, addKeyExportVerb, addKeyImportVerb, addKeyListVerb, addKeyDeleteVerb}) {
        verbs.push_back(add(*key, session));
    }
    verbs.push_back(addHelpVerb(root, session));

    // CLI11 reads its arguments from the back; after "--" everything is an operand.
    const auto marker = std::find_if(args.begin(), args.end(),
                                     [](const char* a) { return std::string_view(a) == "--"; });
    // The arguments before "--" are reversed because CLI11 takes a vector's arguments from its
    // end; for {"show", "a.jpg", "--", "-x"} this gives {"a.jpg", "show"} and operands {"-x"}.
    std::vector<std::string> reversed(std::make_reverse_iterator(marker),
                                      std::make_reverse_iterator(args.begin()));
    // With no "--", marker is args.end(), so operands is empty.
    const std::vector<std::string> operands(marker == args.end() ? marker : marker + 1, args.end());
    try {
        root.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // A help request exits with success before --lang, --version or leftovers are checked.
        printOrFail(root.help(), language);
        return kSuccess;
    } catch (const CLI::ParseError& error) {
        throw translated(error, language);
    }
    // An empty value means --lang was not given and is accepted.
    if (!lang.empty() && lang != "en" && lang != "fr")
        throw usageError(language, texts::badLanguage);
    // --version skips the leftover check and runs no verb, even when a command was also given.
    if (version) {
        printOrFail("quillmark-cli " QUILLMARK_VERSION "\n", language);
        return kSuccess;
    }
    const std::vector<CLI::App*> chain = selectedChain(root);
    refuseExtras(root, !chain.empty(), language);

    // Only the deepest selected app counts, so "key" alone matches no verb and ends in the branch
    // below with key's help.
    const auto verb = std::find_if(verbs.begin(), verbs.end(), [&](const Verb& v) {
        return !chain.empty() && v.app == chain.back();
    });
    if (verb == verbs.end()) {
        const CLI::App* shown = chain.empty() ? &root : chain.back();
        printError(std::string(texts::missingCommand.in(language)) + "\n");
        // The help goes to standard error because this is a usage failure that exits with
        // kUsageError.
        writeStandardError(formatter->make_help(shown, "", CLI::AppFormatMode::Normal));
        return kUsageError;
    }
    if (!operands.empty()) {
        // A verb whose operand pointer is null accepts nothing after "--".
        if (!verb->operands)
            throw usageError(language, texts::unexpectedArgument, {operands.front()});
        // Operands after "--" are appended after those CLI11 already stored, so they never become
        // options even when they start with "-".
        verb->operands->insert(verb->operands->end(), operands.begin(), operands.end());
    }
    return verb->run();
}

}  // namespace quillmark::cli
