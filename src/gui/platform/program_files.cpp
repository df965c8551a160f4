/*
 * Finds files shipped with the program and makes HTML copies of pages for the browser.
 * programDataFolders gives the search order that findProgramFile walks, and htmlViewOf copies a
 * page into the cache folder.
 */
#include "platform/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/file_update.h"

namespace quillmark {

QStringList programDataFolders() {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    QStringList folders{executableFolder,
                        QDir::cleanPath(executableFolder + QStringLiteral("/../share/quillmark"))};
#ifdef QUILLMARK_INSTALL_DATADIR
    folders << QStringLiteral(QUILLMARK_INSTALL_DATADIR);
#endif
    // Keeps the first of equal entries, so the search order stays as built.
    folders.removeDuplicates();
    return folders;
}

std::optional<QString> findProgramFile(const QString& name, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder), name);
        if (candidate.isFile()) {
            return candidate.absoluteFilePath();
        }
    }
    return std::nullopt;
}

QString htmlViewOf(const QString& page) {
    QFile source(page);
    if (!source.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) {
        return {};
    }
    // completeBaseName drops only the last suffix: "guide.fr.hta" gives "guide.fr.html".
    const QString view = cache + QStringLiteral("/Quillmark/help/") +
                         QFileInfo(page).completeBaseName() + QStringLiteral(".html");
    // Any result but Failed, an unchanged copy included, yields the path.
    return updateFile(view, source.readAll()) == FileUpdate::Failed ? QString() : view;
}

}  // namespace quillmark
