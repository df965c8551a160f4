/*
 * Picks the ".pkey" arguments from the command line and imports each file through a key window set
 * to the stored language. The key list is shown only when a user is at the screen. Afterwards the
 * running instance is brought forward, and the result becomes exit status 0 or 1.
 */
#include "windows/start_up_import.h"

#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "windows/key_window.h"

namespace quillmark {

QStringList publicKeyArguments(const QStringList& arguments) {
    QStringList files;
    for (const QString& argument : arguments) {
        if (argument.endsWith(QStringLiteral(".pkey"), Qt::CaseInsensitive)) {
            files << argument;
        }
    }
    return files;
}

int importPublicKeysAtStartUp(const QStringList& publicKeyFiles, const KeyFiles& keyFiles,
                              std::shared_ptr<DialogService> dialogs) {
    // The list is shown to a user at the screen, who sees the key join it.
    const bool userAtScreen = dialogs == nullptr;
    // dialogs is tested before this line because it is moved into the window here.
    KeyWindow keys(keyFiles, std::move(dialogs), nullptr, nullptr);
    keys.setLanguage(settings::languageOfTongue(SettingsStore().read(settings::tongue)));
    if (userAtScreen) {
        keys.showKeyList();
    }
    bool allStored = true;
    for (const QString& file : publicKeyFiles) {
        // The import is called first, so every file is tried even after a failure. For example,
        // results true, false, true give exit status 1.
        allStored = keys.importPublicKey(file) && allStored;
    }
    keys.hide();
    SingleInstance::restoreRunningInstance();
    return allStored ? 0 : 1;
}

}  // namespace quillmark
