#include "platform/desktop_integration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/file_update.h"

namespace quillmark {
namespace desktop_files {
namespace {

QString mimePackagePath(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/mime/packages/") + QLatin1String(kName) +
           QStringLiteral(".xml");
}

QString desktopEntryPath(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/applications/") + QLatin1String(kName) +
           QStringLiteral(".desktop");
}

}  // namespace

QByteArray mimePackage() {
    QFile package(QStringLiteral(":/mime/") + QLatin1String(kName) + QStringLiteral(".xml"));
    package.open(QIODevice::ReadOnly);
    return package.readAll();
}

QString execArgument(const QString& executable) {
    // Quoting rule of the Exec key: inside double quotes, ", `, $ and \ take a backslash. The
    // string rule of every value then doubles each backslash, and % becomes %%.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        quoted += c;
    }
    quoted += u'"';
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return quoted;
}

QByteArray desktopEntry(const QString& executable) {
    for (const QChar c : executable) {
        if (c.category() == QChar::Other_Control) {
            return {};
        }
    }
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Quillmark\n"
                              "GenericName=Steganography\n"
                              "GenericName[fr]=Stéganographie\n"
                              "Comment=Hide a message in a JPEG picture; opens public key files\n"
                              "Comment[fr]=Cacher un message dans une image JPEG ; ouvre les "
                              "fichiers de clef publique\n"
                              "Exec=%1 %F\n"
                              "Terminal=false\n"
                              "Categories=Utility;\n"
                              "MimeType=%2;\n")
                              .arg(execArgument(executable), QLatin1String(kPublicKeyType));
    return entry.toUtf8();
}

}  // namespace desktop_files

DatabaseRefresher refreshIfInstalled() {
    return [](const QString& program, const QStringList& arguments) {
        const QString tool = QStandardPaths::findExecutable(program);
        if (!tool.isEmpty()) {
            QProcess::startDetached(tool, arguments);
        }
    };
}

bool registerPublicKeyFileType(const QString& executable, const DatabaseRefresher& refresh) {
    using namespace desktop_files;
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (userData.isEmpty()) {
        return false;
    }
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const bool entry = QFileInfo(desktopEntryPath(folder)).isFile() ||
                           QFileInfo(folder + QStringLiteral("/applications/") +
                                     QLatin1String(kPackageDesktopEntry))
                               .isFile();
        if (QDir(folder) != QDir(userData) && entry &&
            QFileInfo(mimePackagePath(folder)).isFile()) {
            return false;  // installed system-wide
        }
    }
    const QByteArray entry = desktopEntry(executable);
    if (entry.isEmpty()) {
        return false;
    }

    bool written = false;
    if (updateFile(mimePackagePath(userData), mimePackage()) == FileUpdate::Written) {
        written = true;
        refresh(QStringLiteral("update-mime-database"), {userData + QStringLiteral("/mime")});
    }
    if (updateFile(desktopEntryPath(userData), entry) == FileUpdate::Written) {
        written = true;
        refresh(QStringLiteral("update-desktop-database"),
                {userData + QStringLiteral("/applications")});
    }
    return written;
}

}  // namespace quillmark
