/*
 * Registers the program with the user's desktop. It writes a desktop entry that opens .pkey files,
 * a MIME package for the public key type and two icons under the user's data folder, then has the
 * desktop and MIME databases refreshed through a DatabaseRefresher. When another data folder
 * already holds both an entry and the MIME package, it removes the user's copies instead. A file
 * is removed only when its content matches what this code writes or wrote before. desktopEntryId
 * uses the same test to choose between the installed app id and the plain name.
 */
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

// The desktop entry with "%1" for the executable's Exec argument.
constexpr char kDesktopEntryTemplate[] =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Quillmark\n"
    "GenericName=Steganography\n"
    "GenericName[fr]=Stéganographie\n"
    "Comment=Hide a message in a JPEG picture; opens public key files\n"
    "Comment[fr]=Cacher un message dans une image JPEG ; ouvre les fichiers de clef publique\n"
    "Exec=%1 %F\n"
    "Icon=quillmark\n"
    "Terminal=false\n"
    "Categories=Utility;\n"
    "MimeType=application/x-quillmark_orvelane-pkey;\n"
    "StartupNotify=true\n"
    "StartupWMClass=Quillmark\n";

// The desktop entry and MIME package earlier versions wrote, recognised so that they are removed
// where a package took over.
constexpr char kEarlierDesktopEntryTemplate[] =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Quillmark\n"
    "GenericName=Steganography\n"
    "GenericName[fr]=Stéganographie\n"
    "Comment=Hide a message in a JPEG picture; opens public key files\n"
    "Comment[fr]=Cacher un message dans une image JPEG ; ouvre les fichiers de clef publique\n"
    "Exec=%1 %F\n"
    "Terminal=false\n"
    "Categories=Utility;\n"
    "MimeType=application/x-quillmark_orvelane-pkey;\n";

// isOwnMimePackage compares against this text byte for byte, so a package on disk that differs by
// even one character is not recognised and is kept.
constexpr char kEarlierMimePackage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-quillmark_orvelane-pkey\">\n"
    "    <comment>Quillmark public key</comment>\n"
    "    <comment xml:lang=\"fr\">Clef publique Quillmark</comment>\n"
    "    <glob pattern=\"*.pkey\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

QString mimePackagePath(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/mime/packages/") + QLatin1String(kName) +
           QStringLiteral(".xml");
}

QString desktopEntryPath(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/applications/") + QLatin1String(kName) +
           QStringLiteral(".desktop");
}

QString iconPath(const QString& dataFolder, const char* context, const char* name) {
    return dataFolder + QStringLiteral("/icons/hicolor/scalable/%1/%2.svg")
                            .arg(QLatin1String(context), QLatin1String(name));
}

// An unreadable resource gives an empty array. Callers treat empty icon content as absent: they
// neither write it nor remove anything by it.
QByteArray resource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The icons written for the user, with their content.
struct UserIcon {
    QString path;
    QByteArray content;
};

// Two icons: the program's under apps and the public key type's under mimetypes, both read from
// the program's resources.
QList<UserIcon> userIcons(const QString& dataFolder) {
    return {{iconPath(dataFolder, "apps", kProgramIcon),
             resource(QStringLiteral(":/icons/quillmark.svg"))},
            {iconPath(dataFolder, "mimetypes", kPublicKeyIcon),
             resource(QStringLiteral(":/mime/icons/%1.svg").arg(QLatin1String(kPublicKeyIcon)))}};
}

// True when `content` is `entryTemplate` with some Exec argument in place of "%1".
bool matchesEntryTemplate(const QByteArray& content, const char* entryTemplate) {
    // The template is split at its "%1": the content must begin with the part before it and end
    // with the part after it.
    const QByteArray pattern(entryTemplate);
    const qsizetype hole = pattern.indexOf("%1");
    const QByteArray before = pattern.left(hole);
    const QByteArray after = pattern.mid(hole + 2);
    // The size check keeps the two parts from overlapping and leaves room for at least the two
    // quote characters.
    if (!content.startsWith(before) || !content.endsWith(after) ||
        content.size() < before.size() + after.size() + 2) {
        return false;
    }
    const QByteArray argument =
        content.mid(before.size(), content.size() - before.size() - after.size());
    // The middle must be one quoted line, as execArgument makes it. Exec="/opt/q/quillmark" %F
    // matches; Exec=quillmark %F does not.
    return argument.startsWith('"') && argument.endsWith('"') && !argument.contains('\n');
}

// Removes path only when it can be read and ours accepts its content. A missing or unreadable
// file, or one that is not ours, stays and gives false.
bool removeFileHolding(const QString& path, const std::function<bool(const QByteArray&)>& ours) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const bool remove = ours(file.readAll());
    file.close();
    return remove && file.remove();
}

}  // namespace

// The current MIME package, as built into the program's resources.
QByteArray mimePackage() { return resource(QStringLiteral(":/mime/%1.xml").arg(kName)); }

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
    // Doubling comes after the escape loop so that the escaping backslashes are doubled too. For
    // /opt/a$b/q the loop gives "/opt/a\$b/q", and this line gives "/opt/a\\$b/q".
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return quoted;
}

QByteArray desktopEntry(const QString& executable) {
    for (const QChar c : executable) {
        // A control character such as a line break would split the entry's lines, so no entry is
        // made and registration writes nothing.
        if (c.category() == QChar::Other_Control) {
            return {};
        }
    }
    // arg fills the lowest-numbered marker, "%1"; "%F" has no digit and stays for the desktop to
    // fill with the opened files.
    return QString::fromUtf8(kDesktopEntryTemplate).arg(execArgument(executable)).toUtf8();
}

// Accepts the current and the earlier entry with any quoted Exec path, so an entry written from
// another build location still counts as ours.
bool isOwnDesktopEntry(const QByteArray& content) {
    return matchesEntryTemplate(content, kDesktopEntryTemplate) ||
           matchesEntryTemplate(content, kEarlierDesktopEntryTemplate);
}

bool isOwnMimePackage(const QByteArray& content) {
    return content == mimePackage() || content == QByteArray(kEarlierMimePackage);
}

}  // namespace desktop_files

DatabaseRefresher refreshIfInstalled() {
    // The tool runs detached, without waiting, and only when it is found among the executable
    // paths; otherwise nothing happens.
    return [](const QString& program, const QStringList& arguments) {
        const QString tool = QStandardPaths::findExecutable(program);
        if (!tool.isEmpty()) {
            QProcess::startDetached(tool, arguments);
        }
    };
}

// True when a data folder other than the user's writable one holds an entry (under either name)
// and the MIME package. Files this code writes in the user's folder therefore never count.
bool publicKeyFileTypeInstalled() {
    using namespace desktop_files;
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const bool entry = QFileInfo(desktopEntryPath(folder)).isFile() ||
                           QFileInfo(folder + QStringLiteral("/applications/") +
                                     QLatin1String(kPackageDesktopEntry))
                               .isFile();
        if (QDir(folder) != QDir(userData) && entry &&
            QFileInfo(mimePackagePath(folder)).isFile()) {
            return true;
        }
    }
    return false;
}

QString desktopEntryId() {
    // With an installation, the windows tie to its entry; otherwise they tie to the name of the
    // user entry that registration writes.
    return QLatin1String(publicKeyFileTypeInstalled() ? desktop_files::kAppId
                                                      : desktop_files::kName);
}

bool removeOwnUserRegistration(const DatabaseRefresher& refresh) {
    using namespace desktop_files;
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // No writable data folder means there is nothing of ours to remove.
    if (userData.isEmpty()) {
        return false;
    }
    bool removed = false;
    // Each database is refreshed only when one of its files was removed.
    if (removeFileHolding(mimePackagePath(userData), isOwnMimePackage)) {
        removed = true;
        refresh(QStringLiteral("update-mime-database"), {userData + QStringLiteral("/mime")});
    }
    if (removeFileHolding(desktopEntryPath(userData), isOwnDesktopEntry)) {
        removed = true;
        refresh(QStringLiteral("update-desktop-database"),
                {userData + QStringLiteral("/applications")});
    }
    for (const auto& [path, content] : userIcons(userData)) {
        const QByteArray icon = content;
        // An icon goes only when it equals the built-in one, and never when the resource is empty.
        removed |= removeFileHolding(
            path, [&icon](const QByteArray& held) { return !icon.isEmpty() && held == icon; });
    }
    return removed;
}

bool registerPublicKeyFileType(const QString& executable, const DatabaseRefresher& refresh) {
    using namespace desktop_files;
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (userData.isEmpty()) {
        return false;
    }
    if (publicKeyFileTypeInstalled()) {
        // The installed files must win: an entry of our own left for the user by an earlier run
        // (from a build tree, say) would still open .pkey files and add a second menu entry.
        return removeOwnUserRegistration(refresh);
    }
    // Built before any file is written, so a refused executable path leaves every user file
    // untouched.
    const QByteArray entry = desktopEntry(executable);
    if (entry.isEmpty()) {
        return false;
    }

    bool written = false;
    // The icons first, so that the entry and the type find them when the databases refresh.
    for (const auto& [path, content] : userIcons(userData)) {
        if (!content.isEmpty()) {
            written |= updateFile(path, content) == FileUpdate::Written;
        }
    }
    // Only a Written outcome counts toward the result and triggers the refresh for that database.
    if (updateFile(mimePackagePath(userData), mimePackage()) == FileUpdate::Written) {
        written = true;
        refresh(QStringLiteral("update-mime-database"), {userData + QStringLiteral("/mime")});
    }
    if (updateFile(desktopEntryPath(userData), entry) == FileUpdate::Written) {
        written = true;
        refresh(QStringLiteral("update-desktop-database"),
                {userData + QStringLiteral("/applications")});
    }
    // True when at least one icon, the package or the entry was written.
    return written;
}

}  // namespace quillmark
