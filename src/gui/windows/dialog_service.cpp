#include "windows/dialog_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

#include "windows/file_dialogs.h"

namespace quillmark {

void QtDialogService::error(const QString& text) {
    QMessageBox::critical(parent_, QApplication::applicationDisplayName(), text);
}

void QtDialogService::information(const QString& text) {
    QMessageBox::information(parent_, QApplication::applicationDisplayName(), text);
}

bool QtDialogService::confirm(const QString& text) {
    return QMessageBox::question(parent_, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogService::choosePicture(const QString& filter) {
    return chooseFileToOpen(parent_, filter);
}

QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace quillmark
