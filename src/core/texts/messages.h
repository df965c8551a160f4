#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmark {

// The language flag: 1 selects English, any other value French.
inline constexpr int kEnglish = 1;
inline constexpr int kFrench = 2;

// Every user-visible text of the hide and show pipelines. Texts are UTF-8; the front end shows
// them as they stand ("\n" is a line break).
enum class MessageId {
    // Checks, in the order the pipelines run them.
    NoImageOpened,          // "You have no image opened"
    NoTextToHide,           // "You have no text to hide"
    PasswordTooShort,       // "Your password must be over 6 characters"
    PasswordTooLong,        // more than 80 characters: the length takes two digits
    MustChoosePublicKey,    // "Your must choose a public key"
    AlreadyHidden,          // "Your message is already hide"
    WeakPassword,           // refused: the password's key schedule is weak
    MessageTooLong,         // "Your message is too long"
    // Show failures.
    NoMessage,              // "There no message in this picture"
    BadPassword,            // "Bad password"
    // Status texts.
    Coding,                 // "Coding..."
    CodingDone,             // "Coding and hide done"
    Decoding,               // "Decoding..."
    DecodingDone,           // "Decoding and show done"
    TextRestingFull,        // "Text ~ 30 000 characters resting"
    // Pictures that cannot carry a comment.
    NotAJpeg,               // the file does not start with FF D8
    JpegTruncated,          // the file ends before its scan header
    JpegNoFrameHeader,      // no C0-CF segment before the scan header: nowhere to put a comment
    // Text conversion at the edges.
    UnrepresentableCharacter,  // a character Windows-1252 cannot hold
    InvalidUtf8,               // input that is not UTF-8
    // Picture prompts.
    SelectAPicture,         // "Select a picture"
    // Bounds and warnings of hostile or foreign input.
    MessageOverLimit,       // "Your message is too long" with the limit: 30 000 characters as
                            // stored, a line break counting two (MessageTooLong: the payload
                            // does not fit the comment segment)
    NotEnciphered,          // warning shown with a message that was stored without encryption

    // Keys: the user's key pair, its files, the public key store, hiding for a recipient.
    NameMissing,               // "You must enter a name"
    EmailMissing,              // "You must enter an e-mail adress"
    EmailInvalid,              // "Your e-mail adress is not valid"
    NameTooLong,               // over 100 characters
    EmailTooLong,              // over 100 characters
    OwnerHasControlCharacter,  // a line break or control character in a name or e-mail address
    KeysCreated,               // "Your public and private keys are now created"
    KeyCreationFailed,         // no valid pair after the bounded attempts
    KeyPairExists,             // a key pair is there and is not to be replaced
    KeyPairNotWritten,         // writing failed; the former pair is kept
    PrivateKeyMissing,         // "Your private key is abstent or corrupted\nYou must create..."
    NoKeyCreated,              // "You have no key created"
    ExportSourceMissing,       // "Source file absent or corrupted\nYou must create a new key pair"
    KeyExported,               // "Your public key was exported"
    ExportFileExists,          // the export's file exists and is not to be replaced
    PublicKeyFileUnreadable,   // a .pkey that cannot be read or does not decode
    PublicKeyFileIncomplete,   // a .pkey whose text is not three lines
    PublicKeyInvalid,          // a .pkey whose key is not a valid public key
    KeyAlreadyEntered,         // "This public key is already entered"
    KeyArchived,               // "The new public key is archived"
    KeyStoreCorrupt,           // Keys.dat exists but does not decode; left unchanged
    KeyNotInStore,             // the entry to delete is no longer stored
    RecipientKeyInvalid,       // hiding for a key that gives no session key
    KeyListName,               // column headers of the public key list: "Name"
    KeyListEmail,              // "E-mail"
    KeyListKey,                // "Key"

    // Added for the window: a password character that cannot be stored. The text names neither
    // the character nor its place, so no part of the password is shown.
    PasswordUnrepresentableCharacter,
};

// The text of id in the language chosen by the flag.
std::string_view message(MessageId id, int language);

// The report shown after a successful hide. Sizes are whole numbers grouped by thousandsSeparator.
std::string hideReport(std::string_view writtenFile, std::uint64_t oldSize, std::uint64_t newSize,
                       int language, std::string_view thousandsSeparator = ",");

// 1234567 -> "1,234,567" with separator ",".
std::string groupThousands(std::uint64_t value, std::string_view separator);

// An error the user must see. Carries the message id so each front end picks the language;
// detail (a file name, a character) is appended after ": " and is not translated.
// what() gives the English text.
class EUserError : public std::runtime_error {
public:
    explicit EUserError(MessageId id, std::string detail = {});
    MessageId id() const { return id_; }
    const std::string& detail() const { return detail_; }
    std::string text(int language) const;

private:
    MessageId id_;
    std::string detail_;
};

}  // namespace quillmark
