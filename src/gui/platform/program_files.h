#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace quillmark {

// The folders that hold the files shipped with the program (the help pages), in the order they
// are searched: the executable's own folder (the build tree copies them there), the shared data
// folder of an installation relative to the executable (../share/quillmark), and the one the
// build was configured to install into.
QStringList programDataFolders();

// The full path of `name` in the first of `folders` that holds it.
std::optional<QString> findProgramFile(const QString& name, const QStringList& folders);

// A page to hand to the browser as HTML: a copy of `page` under its base name with the suffix
// ".html", in the user's cache folder ($XDG_CACHE_HOME/Quillmark/help), rewritten only when it
// differs. The help pages carry HTML under names (".hta") that desktops do not map to a browser.
// Empty when the copy cannot be made.
QString htmlViewOf(const QString& page);

}  // namespace quillmark
