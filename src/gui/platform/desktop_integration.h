#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace quillmark {

// The desktop's side of the program's one file type, the freedesktop way: a shared-mime-info
// type for *.pkey and a desktop entry that opens such files with the running executable.
namespace desktop_files {
inline constexpr const char* kName = "Quillmark_ORVELANE";
inline constexpr const char* kPublicKeyType = "application/x-quillmark_orvelane-pkey";
// The id of the desktop entry the package installs system-wide, which the running windows
// name as theirs (Wayland app id); their X11 class is kWindowClass.
inline constexpr const char* kAppId = "org.quillmark.Quillmark";
inline constexpr const char* kPackageDesktopEntry = "org.quillmark.Quillmark.desktop";
inline constexpr const char* kWindowClass = "Quillmark";
// The icons: the program's (apps) and its key files' (mimetypes), both scalable.
inline constexpr const char* kProgramIcon = "quillmark";
inline constexpr const char* kPublicKeyIcon = "application-x-quillmark_orvelane-pkey";

// The MIME package (mime/packages/Quillmark_ORVELANE.xml), the package's own file; it names
// kPublicKeyType.
QByteArray mimePackage();
// The desktop entry (applications/Quillmark_ORVELANE.desktop); empty for an executable path
// that no desktop entry can name (one holding a line break or another control character).
QByteArray desktopEntry(const QString& executable);
// The executable as one quoted argument of an Exec key, escaped for the desktop entry.
QString execArgument(const QString& executable);
// True when `content` is a desktop entry or MIME package that this program writes or wrote in
// an earlier version (for any executable), byte for byte apart from the executable.
bool isOwnDesktopEntry(const QByteArray& content);
bool isOwnMimePackage(const QByteArray& content);
}  // namespace desktop_files

// Runs a tool that refreshes a desktop database: `program` by name, with `arguments`.
using DatabaseRefresher = std::function<void(const QString& program, const QStringList& arguments)>;

// Starts the tool when it is installed, without waiting for it; an absent tool is no error.
DatabaseRefresher refreshIfInstalled();

// True when a system data folder ($XDG_DATA_DIRS) holds the MIME package and a desktop entry
// for it, as an installed package provides them.
bool publicKeyFileTypeInstalled();

// The id of the desktop entry that stands for the running program (its name without
// ".desktop"): the package's when it is installed, else the one written for the user.
QString desktopEntryId();

// Registers `executable` as the program that opens .pkey files for the current user: writes the
// MIME package, the desktop entry and the two icons into the user's data folder ($XDG_DATA_HOME,
// else ~/.local/share), each only when its content differs, and refreshes the MIME database
// (update-mime-database) or the desktop database (update-desktop-database) after a write.
// Where the type is installed system-wide, writes nothing and removes instead what an earlier
// run wrote (removeOwnUserRegistration). Failures are silent; returns true when a file was
// written or removed.
bool registerPublicKeyFileType(const QString& executable,
                               const DatabaseRefresher& refresh = refreshIfInstalled());

// Removes from the user's data folder the files registerPublicKeyFileType writes, each only when
// its content is this program's own (a file the user or another program wrote stays), and
// refreshes the database it belongs to after a removal. Returns true when a file was removed.
bool removeOwnUserRegistration(const DatabaseRefresher& refresh = refreshIfInstalled());

}  // namespace quillmark
