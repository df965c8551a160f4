// The key list: the public key store shown, Add and Delete.

#include <algorithm>

#include <QItemSelectionModel>
#include <QTableWidget>

#include "keys/key_store.h"
#include "windows/dialog_service.h"
#include "windows/file_dialogs.h"
#include "windows/key_window.h"
#include "windows/text_conversion.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

// The tool tip carries the same converted text, so a cell too narrow for its text can still be
// read in full.
QTableWidgetItem* cell(const std::string& stored) {
    auto* item = new QTableWidgetItem(shownText(stored));
    item->setToolTip(item->text());
    return item;
}

}  // namespace

// The selection is taken before listed_ is cleared, and listed_ is cleared before the load, so a
// throwing load leaves an empty list rather than stale rows. The same entry is reselected by
// equality afterwards. Callers that report their own error after a write pass false.
void KeyWindow::loadList(bool reportDamage) {
    const std::optional<PublicKeyEntry> selected = selectedEntry();
    listed_.clear();
    try {
        listed_ = loadKeyStore(files_.store);
    } catch (const std::exception& error) {
        // A damaged store is shown empty and never written over.
        if (reportDamage) {
            showError(error, text(texts::keyStoreNotRead));
        }
    }
    keysTable->clearContents();
    setListHeader();
    keysTable->setRowCount(static_cast<int>(listed_.size()));
    for (std::size_t row = 0; row < listed_.size(); ++row) {
        const PublicKeyEntry& entry = listed_[row];
        keysTable->setItem(static_cast<int>(row), 0, cell(entry.name));
        keysTable->setItem(static_cast<int>(row), 1, cell(entry.email));
        keysTable->setItem(static_cast<int>(row), 2, cell(entry.key));
    }
    selectEntry(selected);
}

void KeyWindow::setListHeader() {
    keysTable->setHorizontalHeaderLabels(
        {text(texts::keyListName), text(texts::keyListEmail), text(texts::keyListKey)});
}

// Only the first selected row counts; a row index beyond listed_ gives no entry.
std::optional<PublicKeyEntry> KeyWindow::selectedEntry() const {
    const QModelIndexList rows = keysTable->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const auto row = static_cast<std::size_t>(rows.front().row());
    if (row >= listed_.size()) {
        return std::nullopt;
    }
    return listed_[row];
}

void KeyWindow::selectEntry(const std::optional<PublicKeyEntry>& entry) {
    // std::find matches by equality, so with duplicate entries the first one is selected; an empty
    // optional or an entry no longer listed clears the selection.
    const auto at = entry ? std::find(listed_.begin(), listed_.end(), *entry) : listed_.end();
    if (at == listed_.end()) {
        keysTable->clearSelection();
        return;
    }
    keysTable->selectRow(static_cast<int>(at - listed_.begin()));
}

void KeyWindow::onAddClicked() {
    if (const std::optional<QString> chosen =
            fileDialogs_->openFile(dialogFilter("importDialog"))) {
        // A cancelled dialog returns nothing and no import happens.
        importPublicKey(*chosen);
    }
}

// On failure the list is reloaded anyway, so the table shows what the store now holds before the
// error is reported.
bool KeyWindow::importPublicKey(const QString& publicKeyFile) {
    try {
        const PublicKeyEntry added =
            quillmark::importPublicKey(toPath(publicKeyFile), files_.store);
        loadList(false);
        selectEntry(added);
        emit storeChanged();
        dialogs_->information(text(texts::keyArchived));
        return true;
    } catch (const std::exception& error) {
        loadList(false);
        showError(error, text(texts::keyStoreNotWritten));
        return false;
    }
}

void KeyWindow::onDeleteClicked() {
    const std::optional<PublicKeyEntry> entry = selectedEntry();
    if (!entry || !dialogs_->confirm(text(texts::deletePublicKeyQuestion)
                                         .arg(shownText(entry->name), shownText(entry->email)))) {
        return;
    }
    // The row is taken before deleting. Deleting row 2 of 5 selects the entry now at row 2, the
    // former row 3, while deleting row 2 of 3 leaves two rows and clears the selection.
    const auto row = static_cast<std::size_t>(std::find(listed_.begin(), listed_.end(), *entry) -
                                              listed_.begin());
    try {
        deletePublicKey(*entry, files_.store);
    } catch (const std::exception& error) {
        loadList(false);
        showError(error, text(texts::keyStoreNotWritten));
        return;
    }
    loadList(false);
    // The entry that moved up into the deleted one's row is selected.
    selectEntry(row < listed_.size() ? std::optional(listed_[row]) : std::nullopt);
    emit storeChanged();
}

}  // namespace quillmark
