#pragma once

#include <string_view>

namespace quillmark {

struct KeyFiles;

// The name an old "Personal Keys" folder is moved aside under, as a temporary, while a new one is
// renamed in.
inline constexpr std::string_view kPersonalKeysMovedAside = "Personal Keys.old";

// Whether name, in "Personal Keys", is a temporary of one of the key files.
bool isKeyFileTemporary(std::string_view name, const KeyFiles& files);

// Removes what killed writers left in a data folder, by the names only its writers give:
//   ".~Keys.dat.<letters and digits>"  the store's atomic writer's file (data folder);
//   ".~Personal Keys.<...>"            a key pair's folder being made, or the one it replaced
//                                      (data folder);
//   ".~Key.skey.<...>", ".~Key.pkey.<...>"  a key file being written (in "Personal Keys").
// A moved-aside ".~Personal Keys.old.<...>" is put back instead when "Personal Keys" is missing
// (a writer killed between its two renames). Call with the folder's exclusive DataFolderLock
// held: every writer holds it while its temporaries exist, so these writers are gone. Best
// effort: what cannot be removed stays.
void removeStaleTemporaries(const KeyFiles& files);

}  // namespace quillmark
