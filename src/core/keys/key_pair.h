#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/elliptic_curve.h"
#include "keys/public_key_file.h"
#include "keys/secret_text.h"
#include "texts/messages.h"

namespace quillmark {

struct KeyFiles;

// The user's own key pair. Key.skey holds the recipe below, never the private key: the key pair
// is the one deriveKeyPair (crypto/elliptic_curve.h) derives from the pass phrase
//   password + name + e-mail + date + time + salt
// (joined with nothing between). Key.pkey holds the owner and the public key (publicKeyText).
// Texts are Windows-1252.

inline constexpr std::size_t kMinimumKeyPasswordLength = 6;
inline constexpr std::size_t kMaximumKeyPasswordLength = 80;
inline constexpr std::size_t kMaximumNameLength = 100;
inline constexpr std::size_t kMaximumEmailLength = 100;
// A new salt is drawn and the pair made again at most this many times.
inline constexpr int kMakeKeyAttempts = 8;

// The five lines of Key.skey, in order.
struct KeyRecipe {
    std::string name;
    std::string email;
    std::string date;  // as written at creation: any text, read back identically
    std::string time;
    std::string salt;  // SHA-1 digest text of 100 random salt characters: 40 hexadecimal digits
};

// The plain text of Key.skey: the five lines, each followed by CR LF.
std::string recipeText(const KeyRecipe& recipe);
// The recipe of a Key.skey plain text; nothing unless it is five lines.
std::optional<KeyRecipe> parseRecipe(std::string_view plain);

// The recipe stored in the secret key file: nothing when the file cannot be decoded or holds no
// recipe. Throws std::system_error as loadKeyFile does (a missing or unreadable file).
std::optional<KeyRecipe> loadRecipe(const std::filesystem::path& secretKey);

SecretText passPhraseOf(std::string_view password, const KeyRecipe& recipe);

// True when text holds a character below 0x20, DEL, or one of the five bytes Windows-1252 leaves
// undefined (shown as C1 control characters).
bool holdsControlCharacter(std::string_view text);

// The creation checks in their order; the first that fails, or nothing when all pass:
// texts::nameMissing, emailMissing, emailInvalid (no "@" anywhere: "@" alone passes),
// passwordTooShort (under 6), then the limits nameTooLong, emailTooLong (over 100 characters),
// passwordTooLong (over 80) and ownerHasControlCharacter (a line break or other control
// character in the name or e-mail, which would break the key files' lines).
std::optional<BilingualText> checkNewKey(std::string_view name, std::string_view email,
                                         std::string_view password);

// The key salt: 100 characters drawn by the operating system's generator from the salt
// alphabet, then their SHA-1 digest text (40 upper-case hexadecimal digits).
inline constexpr std::string_view kSaltAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890,?;.:/!@'&+-*%$"
    "\xB0\xE9\xE8\xE0\xE7`#^\xA8~=(){}[]_|\xB2\xB5\xA3\xA7";
std::string randomSaltCharacters();
std::string keySaltOf(std::string_view saltCharacters);
std::string newKeySalt();

// The creation date and time texts: the locale's short date and long time (LC_TIME, as the
// front end set it), or ISO 8601 when the locale's text holds a character Windows-1252 cannot.
struct CreationStamp {
    std::string date;
    std::string time;
};
CreationStamp creationStamp(std::time_t when);

struct NewKeyPair {
    std::string name;
    std::string email;
    SecretText password;
    CreationStamp stamp;
};

// A made pair: the recipe and public key to write. Draws a salt with newSalt and derives the pair
// of the pass phrase with makeKey until it gives a valid public key, at most kMakeKeyAttempts
// times; then throws UserError(texts::keyCreationFailed). The secret key is wiped before returning.
struct MadeKeyPair {
    KeyRecipe recipe;
    PublicKeyEntry publicKey;
};
MadeKeyPair makeKeyPair(const NewKeyPair& request,
                        const std::function<std::string()>& newSalt = newKeySalt,
                        const std::function<CurveKeyPair(std::string_view)>& makeKey = nullptr);

enum class ExistingKeyPair {
    Refuse,        // UserError(texts::keyPairExists)
    KeepAsBackup,  // the old files stay as Key.skey.bak and Key.pkey.bak (.bak2, .bak3, ... when
                   // taken)
    Replace,       // the old pair is gone
};

struct CreatedKeyPair {
    PublicKeyEntry publicKey;
    std::vector<std::filesystem::path> backups;  // the old pair's new names, when kept
};

// True when Key.skey or Key.pkey exists.
bool keyPairExists(const KeyFiles& files);

// Checks (UserError with checkNewKey's message), makes the pair and writes it with writeKeyPair
// (keys/key_pair_writer.h: the pair replaced as a whole, "Personal Keys" created owner-only when
// missing), all under the data folder's exclusive lock, which is taken first (the folder is made
// when missing): concurrent creations run one after the other and each one's old pair is kept
// whole. Stale temporaries of killed writers are removed (removeStaleTemporaries). When writing
// fails the old pair (or its absence) is left whole and UserError(texts::keyPairNotWritten, or
// keyPairNotCreated when there was no pair) names the cause.
CreatedKeyPair createKeyPair(const NewKeyPair& request, const KeyFiles& files,
                             ExistingKeyPair existing);

// The pass phrase for password and the user's Key.skey. Throws UserError(texts::privateKeyMissing)
// when Key.skey is missing, cannot be read, or does not decode into its five lines.
SecretText confirmPassword(std::string_view password, const KeyFiles& files);

}  // namespace quillmark
