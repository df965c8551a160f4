/*
 * Implements key list. It loads the public keys of this run's store and prints them numbered from
 * 1, either as tab-separated porcelain lines or as a table with a header row aligned by
 * alignedTable. With no entries, the table form prints a one-line notice, while porcelain prints
 * nothing.
 */
#include <algorithm>
#include <memory>

#include "command_line.h"
#include "exit_codes.h"
#include "key_support.h"
#include "keys/key_store.h"
#include "standard_output.h"
#include "texts/key_messages.h"

namespace quillmark::cli {
namespace {

struct KeyListOptions {
    bool porcelain = false;
};

// Padding stops at this width: a longer cell is printed whole and pushes its row's later cells.
constexpr std::size_t kWidestPaddedColumn = 40;

// The rows as columns padded to their widest cell (at most kWidestPaddedColumn), two blanks apart.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows) {
    // Widths are measured in display columns, not bytes. The widths vector grows to the longest
    // row, so rows of unequal length are allowed.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], std::min(displayWidth(row[i]), kWidestPaddedColumn));
    }
    std::string table;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            table += row[i];
            const std::size_t width = displayWidth(row[i]);
            // The last cell gets no padding. For example, widths[i] of 10 and a cell 6 wide gives
            // 6 blanks (4 to pad, 2 apart). A cell 45 wide, whose column was capped at 40, gets
            // just 2.
            if (i + 1 < row.size())
                table.append(width < widths[i] ? widths[i] - width + 2 : 2, ' ');
        }
        table += '\n';
    }
    return table;
}

int runKeyList(const KeyListOptions& options, const Session& session) {
    const Language language = session.language;
    const std::vector<PublicKeyEntry> entries = loadStoreOfThisRun(keyFilesOfThisRun(), language);
    std::string text;
    if (options.porcelain) {
        // Porcelain lines carry the same numbers as the table, counted from 1 in store order, with
        // no header row.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            text += std::to_string(i + 1) + "\t" + shownField(entries[i].name) + "\t" +
                    shownField(entries[i].email) + "\t" + shownField(entries[i].key) + "\n";
        }
    } else if (entries.empty()) {
        text = std::string(texts::keyListEmpty.in(language)) + "\n";
    } else {
        // The header is the table's first row, so it takes part in the column widths.
        std::vector<std::vector<std::string>> rows = {
            {std::string(texts::keyListNumber.in(language)),
             std::string(texts::keyListName.in(language)),
             std::string(texts::keyListEmail.in(language)),
             std::string(texts::keyListKey.in(language))}};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            rows.push_back({std::to_string(i + 1), shownField(entries[i].name),
                            shownField(entries[i].email), shownField(entries[i].key)});
        }
        text = alignedTable(rows);
    }
    printOrFail(text, language);
    return kSuccess;
}

}  // namespace

Verb addKeyListVerb(CLI::App& key, const Session& session) {
    auto options = std::make_shared<KeyListOptions>();
    CLI::App* app =
        addCommand(key, "list", texts::keyListDescription, texts::keyListUsage, session);
    app->add_flag("--porcelain", options->porcelain,
                  std::string(texts::keyListPorcelainOption.in(session.language)))
        ->group(std::string(texts::optionsGroup.in(session.language)));
    return {app, [options, &session] { return runKeyList(*options, session); }, nullptr};
}

}  // namespace quillmark::cli
