/*
 * Creates a key pair in a data folder and later checks a password against it. A pair comes from a
 * recipe of name, email, creation date, time and salt; the pass phrase is the password joined with
 * those fields, and the curve key pair is derived from it. createKeyPair checks the request, takes
 * the folder's exclusive lock, clears stale temporaries, refuses or backs up an existing pair,
 * then writes the recipe and the public key. confirmPassword rebuilds the pass phrase from a
 * password and the stored recipe.
 */
#include "keys/key_pair.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "crypto/elliptic_curve.h"
#include "crypto/sha.h"
#include "io/text_encoding.h"
#include "keys/data_folder.h"
#include "keys/data_folder_lock.h"
#include "keys/key_pair_writer.h"
#include "keys/key_text.h"
#include "keys/stale_temporaries.h"
#include "texts/key_messages.h"

namespace quillmark {
namespace {

constexpr std::size_t kSaltCharacters = 100;
constexpr std::size_t kRecipeLines = 5;

// The time as strftime writes it in the current locale, in Windows-1252; nothing when the
// locale's text holds a character Windows-1252 cannot (or is not UTF-8).
std::optional<std::string> formatted(const char* format, const std::tm& when) {
    std::array<char, 256> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), format, &when);
    // strftime returns 0 both when the text does not fit and when it is empty; either gives
    // nothing.
    if (length == 0) return std::nullopt;
    try {
        return utf8ToWindows1252(std::string_view(buffer.data(), length));
    } catch (const UserError&) {
        return std::nullopt;
    }
}

}  // namespace

bool holdsControlCharacter(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The five bytes Windows-1252 leaves undefined read as C1 control characters.
        if (byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
            byte == 0x90 || byte == 0x9D) {
            return true;
        }
    }
    return false;
}

std::string recipeText(const KeyRecipe& recipe) {
    return joinKeyLines({recipe.name, recipe.email, recipe.date, recipe.time, recipe.salt});
}

std::optional<KeyRecipe> parseRecipe(std::string_view plain) {
    std::vector<std::string> lines = splitKeyLines(plain);
    // Exactly five lines are accepted; any other count means the text is not a recipe.
    if (lines.size() != kRecipeLines) return std::nullopt;
    return KeyRecipe{std::move(lines[0]), std::move(lines[1]), std::move(lines[2]),
                     std::move(lines[3]), std::move(lines[4])};
}

SecretText passPhraseOf(std::string_view password, const KeyRecipe& recipe) {
    SecretText phrase;
    // The pieces are joined without separators, so this order fixes the phrase: password, name,
    // email, date, time, salt.
    for (std::string_view piece : {password, std::string_view(recipe.name),
                                   std::string_view(recipe.email), std::string_view(recipe.date),
                                   std::string_view(recipe.time), std::string_view(recipe.salt)}) {
        phrase.append(piece);
    }
    return phrase;
}

std::optional<BilingualText> checkNewKey(std::string_view name, std::string_view email,
                                         std::string_view password) {
    // The first failing check is returned, so an empty name is reported even when the email is
    // also wrong.
    if (name.empty()) return texts::nameMissing;
    if (email.empty()) return texts::emailMissing;
    if (email.find('@') == std::string_view::npos) return texts::emailInvalid;
    if (password.size() < kMinimumKeyPasswordLength) return texts::passwordTooShort;
    if (name.size() > kMaximumNameLength) return texts::nameTooLong;
    if (email.size() > kMaximumEmailLength) return texts::emailTooLong;
    if (password.size() > kMaximumKeyPasswordLength) return texts::passwordTooLong;
    if (holdsControlCharacter(name) || holdsControlCharacter(email)) {
        return texts::ownerHasControlCharacter;
    }
    return std::nullopt;
}

std::string randomSaltCharacters() {
    // Bytes below 200 map evenly onto the 100 characters; the others are drawn again.
    std::string salt;
    std::array<unsigned char, 128> bytes;
    while (salt.size() < kSaltCharacters) {
        const ssize_t got = ::getrandom(bytes.data(), bytes.size(), 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "Cannot draw random bytes");
        }
        for (ssize_t i = 0; i < got && salt.size() < kSaltCharacters; ++i) {
            // With an alphabet of 100, bytes 0–199 give two bytes per character (137 picks
            // character 37) and 200–255 are dropped. getrandom may return fewer bytes than asked,
            // so only got bytes are used.
            if (bytes[i] < 2 * kSaltAlphabet.size())
                salt += kSaltAlphabet[bytes[i] % kSaltAlphabet.size()];
        }
    }
    return salt;
}

std::string keySaltOf(std::string_view saltCharacters) {
    ShaHasher sha(ShaVariant::Sha1);
    sha.init();
    sha.hashString(saltCharacters);
    sha.finish();
    // The salt kept in the recipe is the hexadecimal SHA-1 digest of the random characters, not
    // the characters themselves.
    return sha.hexDigest();
}

std::string newKeySalt() {
    std::string characters = randomSaltCharacters();
    std::string salt = keySaltOf(characters);
    wipeSecret(characters);
    return salt;
}

CreationStamp creationStamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    auto date = formatted("%x", local);
    auto time = formatted("%X", local);
    if (date && time) return {std::move(*date), std::move(*time)};
    // Used when the locale's date or time cannot be written in Windows-1252; these formats give
    // only digits and separators, which always convert.
    return {*formatted("%Y-%m-%d", local), *formatted("%H:%M:%S", local)};
}

MadeKeyPair makeKeyPair(const NewKeyPair& request, const std::function<std::string()>& newSalt,
                        const std::function<CurveKeyPair(std::string_view)>& makeKey) {
    // Each attempt draws a fresh salt, hence a new pass phrase and key; only a pair whose public
    // key passes isValidPublicKey is returned.
    for (int attempt = 0; attempt < kMakeKeyAttempts; ++attempt) {
        KeyRecipe recipe{request.name, request.email, request.stamp.date, request.stamp.time,
                         newSalt()};
        const SecretText passPhrase = passPhraseOf(request.password.view(), recipe);
        CurveKeyPair pair = makeKey ? makeKey(passPhrase.view()) : deriveKeyPair(passPhrase.view());
        const SecretText secretKey(std::move(pair.secretKey));  // wiped when it goes
        if (isValidPublicKey(pair.publicKey)) {
            return {std::move(recipe), {request.name, request.email, std::move(pair.publicKey)}};
        }
    }
    throw UserError(texts::keyCreationFailed);
}

bool keyPairExists(const KeyFiles& files) {
    std::error_code ignored;
    return std::filesystem::exists(files.secretKey, ignored) ||
           std::filesystem::exists(files.publicKey, ignored);
}

CreatedKeyPair createKeyPair(const NewKeyPair& request, const KeyFiles& files,
                             ExistingKeyPair existing) {
    if (const auto failed = checkNewKey(request.name, request.email, request.password.view())) {
        throw UserError(*failed);
    }
    // One creation at a time, from the check for a pair to the last rename.
    std::optional<DataFolderLock> lock;
    try {
        lock.emplace(files.folder);
    } catch (const std::system_error& error) {
        // The message depends on whether a pair is already there; the system error's text and the
        // exception go along as detail.
        throw UserError(keyPairExists(files) ? texts::keyPairNotWritten : texts::keyPairNotCreated,
                        error.what(), std::current_exception());
    }
    // Runs only under the exclusive lock, so any temporaries found belong to a writer that is
    // gone.
    removeStaleTemporaries(files);
    // Checked with the lock held, so no other creator can add a pair between this check and the
    // write.
    if (existing == ExistingKeyPair::Refuse && keyPairExists(files)) {
        throw UserError(texts::keyPairExists);
    }
    MadeKeyPair made = makeKeyPair(request);
    CreatedKeyPair created;
    // The secret key file holds the encoded recipe text, not the curve secret key; confirmPassword
    // rebuilds the pass phrase from a password and this recipe.
    created.backups = writeKeyPair(files, encodeKeyText(recipeText(made.recipe)),
                                   encodeKeyText(publicKeyText(made.publicKey)),
                                   existing == ExistingKeyPair::KeepAsBackup);
    created.publicKey = std::move(made.publicKey);
    return created;
}

std::optional<KeyRecipe> loadRecipe(const std::filesystem::path& secretKey) {
    const std::optional<std::string> plain = loadKeyFile(secretKey);
    return plain ? parseRecipe(*plain) : std::nullopt;
}

SecretText confirmPassword(std::string_view password, const KeyFiles& files) {
    std::optional<KeyRecipe> recipe;
    try {
        recipe = loadRecipe(files.secretKey);
    } catch (const std::system_error&) {
        throw UserError(texts::privateKeyMissing);
    }
    if (!recipe) throw UserError(texts::privateKeyMissing);
    return passPhraseOf(password, *recipe);
}

}  // namespace quillmark
