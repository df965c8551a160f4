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
// The desktop entry the package installs system-wide.
inline constexpr const char* kPackageDesktopEntry = "org.quillmark.Quillmark.desktop";

// The MIME package (mime/packages/Quillmark_ORVELANE.xml), the package's own file; it names
// kPublicKeyType.
QByteArray mimePackage();
// The desktop entry (applications/Quillmark_ORVELANE.desktop); empty for an executable path
// that no desktop entry can name (one holding a line break or another control character).
QByteArray desktopEntry(const QString& executable);
// The executable as one quoted argument of an Exec key, escaped for the desktop entry.
QString execArgument(const QString& executable);
}  // namespace desktop_files

// Runs a tool that refreshes a desktop database: `program` by name, with `arguments`.
using DatabaseRefresher = std::function<void(const QString& program, const QStringList& arguments)>;

// Starts the tool when it is installed, without waiting for it; an absent tool is no error.
DatabaseRefresher refreshIfInstalled();

// Registers `executable` as the program that opens .pkey files for the current user: writes the
// MIME package and the desktop entry into the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share), each only when its content differs, and refreshes the MIME database
// (update-mime-database) or the desktop database (update-desktop-database) after a write.
// Nothing is written when a system data folder ($XDG_DATA_DIRS) already holds both files, as an
// installed package provides them. Failures are silent; returns true when a file was written.
bool registerPublicKeyFileType(const QString& executable,
                               const DatabaseRefresher& refresh = refreshIfInstalled());

}  // namespace quillmark
