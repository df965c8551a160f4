#pragma once

#include <memory>

#include <QStringList>

#include "keys/data_folder.h"

namespace quillmark {

class DialogService;

// The program's arguments that name public key files: each one whose name ends in ".pkey", in
// any letter case (the desktop hands over one argument per file).
QStringList publicKeyArguments(const QStringList& arguments);

// A start with public key files: the key window, in the user's language, imports each file into
// the store in keyFiles and reports each outcome through dialogs; with the user's own dialogs
// (dialogs null) it shows its list meanwhile. Then a running instance is asked to come forward,
// which reads its lists again. Returns the program's exit status: 0 when every file was stored,
// else 1.
int importPublicKeysAtStartUp(const QStringList& publicKeyFiles, const KeyFiles& keyFiles,
                              std::shared_ptr<DialogService> dialogs);

}  // namespace quillmark
