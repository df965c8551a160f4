/*
 * Shows the window's message boxes, titled with the application's display name and kept wide
 * enough for that title, and converts "description|pattern;pattern" filters into Qt's form. Each
 * QtDialogService call hands parent_ to runBox, which builds the box through messageBox over
 * owningWindow(parent) and runs it modally. choosePicture goes instead to chooseFileToOpen, which
 * takes its filter through qtFileFilter.
 */
#include "windows/dialog_service.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QStringList>

#include "windows/file_dialogs.h"
#include "windows/window_placement.h"

namespace quillmark {
namespace {

// Room a title bar takes beside its title: the window's icon and its buttons, in lines of text.
constexpr int kTitleBarRoomInLines = 10;

bool runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
            QMessageBox::StandardButtons buttons) {
    const std::unique_ptr<QMessageBox> box = messageBox(owningWindow(parent), icon, text, buttons);
    // When No is offered it is the default button, so Enter alone answers No and confirm returns
    // false.
    if (buttons & QMessageBox::No) {
        box->setDefaultButton(QMessageBox::No);
    }
    // exec blocks until the box closes; only a Yes press yields true, so OK boxes, No, Escape and
    // closing all give false.
    return box->exec() == QMessageBox::Yes;
}

}  // namespace

std::unique_ptr<QMessageBox> messageBox(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, QApplication::applicationDisplayName(), text,
                                             buttons, owner);
    // The box sizes itself to its text; a spanning spacer keeps it from getting narrower.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // A title 120 px wide in bold, with a line height of 16 px, gives 120 + 10 * 16 = 280 px.
    const int width =
        metrics.horizontalAdvance(box->windowTitle()) + kTitleBarRoomInLines * metrics.height();
    // With a layout other than a QGridLayout no spacer is added and the box keeps its natural
    // width.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        // The spacer goes in a new row below every existing one, across all columns. Its Minimum
        // policy lets the box grow past the width but never shrink below it, and the grid takes
        // ownership of the item.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

void QtDialogService::error(const QString& text) {
    runBox(parent_, QMessageBox::Critical, text, QMessageBox::Ok);
}

void QtDialogService::information(const QString& text) {
    runBox(parent_, QMessageBox::Information, text, QMessageBox::Ok);
}

bool QtDialogService::confirm(const QString& text) {
    return runBox(parent_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
}

std::optional<QString> QtDialogService::choosePicture(const QString& filter) {
    return chooseFileToOpen(parent_, filter);
}

// "Images (*.png)|*.png;*.jpg|All|*" gives "Images (*.png *.jpg);;All (*)". An unpaired last part
// is dropped, so an empty filter yields an empty string.
QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // Only a final parenthesised group with no nested brackets is removed, together with the
        // spaces around it.
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        // Empty patterns, as in "*.a;;*.b" or a trailing ";", add nothing to the list.
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace quillmark
