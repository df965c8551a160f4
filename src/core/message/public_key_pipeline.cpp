#include "message/public_key_pipeline.h"

#include <optional>
#include <stdexcept>

#include "cipher/blowfish_stream.h"
#include "crypto/elliptic_curve.h"
#include "jpeg/jpeg_comment.h"
#include "keys/key_pair.h"
#include "message/comment_payload.h"
#include "message/message_archive.h"
#include "message/message_integrity.h"
#include "texts/key_messages.h"

namespace quillmark {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// A weak session key is drawn again; each draw is weak with a chance near 1 in 30 000.
constexpr int kSessionKeyAttempts = 8;

// The session key rebuilt from the exchanged value and the pass phrase; empty when they give
// none. The secret key is wiped before it goes.
std::string sessionKeyFor(std::string_view exchangedValue, SecretText passPhrase) {
    CurveKeyPair pair = deriveKeyPair(passPhrase.view());
    const SecretText secretKey(std::move(pair.secretKey));
    return recoverSessionKey(exchangedValue, secretKey.view()).value_or(std::string());
}

// Wipes the session key once the payload is made or given up.
struct SessionKeyWiper {
    std::optional<SessionKeyExchange>& exchange;
    ~SessionKeyWiper() {
        if (exchange) wipeSecret(exchange->sessionKey);
    }
};

}  // namespace

std::string publicKeyPayload(std::string_view exchangedValue, std::string_view archiveText) {
    std::string payload;
    payload.reserve(kExchangedValueLength + kLineBreak.size() + archiveText.size());
    if (exchangedValue.size() < kExchangedValueLength) {
        payload.assign(kExchangedValueLength - exchangedValue.size(), '0');
    }
    payload.append(exchangedValue).append(kLineBreak).append(archiveText);
    return payload;
}

std::string buildPublicKeyPayload(std::string_view message, std::string_view recipientKey) {
    std::optional<SessionKeyExchange> exchange;
    const SessionKeyWiper wiper{exchange};
    for (int attempt = 0;; ++attempt) {
        exchange = newSessionKey(recipientKey);
        if (!exchange || exchange->exchangedValue.size() > kExchangedValueLength) {
            throw UserError(texts::recipientKeyInvalid);
        }
        // Under a weak key the archive would hold the message unenciphered.
        if (!hasWeakBlowfishKey(exchange->sessionKey)) break;
        if (attempt + 1 == kSessionKeyAttempts) throw std::runtime_error("No usable session key");
    }

    return publicKeyPayload(exchange->exchangedValue, sealMessage(message, exchange->sessionKey,
                                                                  kMaximumPublicKeyArchiveSize));
}

HideResult hideForRecipient(HideRequest request, std::string_view recipientKey) {
    request.mode = EncryptionMode::Asymmetric;
    if (const auto failed = checkHide(request)) throw UserError(*failed);
    return writeHiddenComment(request, buildPublicKeyPayload(request.message, recipientKey));
}

namespace {

// Shows a payload already judged: only a public-key one is opened.
ShowResult openPublicKeyPayload(const CommentPayload& payload, SecretText passPhrase) {
    std::string session = sessionKeyFor(payload.exchangedValue, std::move(passPhrase));
    // Without a session key nothing opens (an archive stored unenciphered would open under any).
    if (session.empty()) return {ShowStatus::BadPassword, {}};

    ShowResult result = openMessage(payload, session);
    // The format has no integrity check: what can be seen to be changed is refused.
    const bool damaged =
        result.status == ShowStatus::Shown &&
        (!archiveAsHideWritesIt(payload, session) || !messageAsHideStoresIt(result.message));
    wipeSecret(session);
    if (damaged) return {ShowStatus::Damaged, {}};
    if (const auto zero = result.message.find('\0'); zero != std::string::npos) {
        result.message.resize(zero);
    }
    return result;
}

// The status of a comment that carries no public-key message, without opening anything.
std::optional<ShowResult> notForKeyPair(const CommentPayload& payload) {
    if (payload.kind == PayloadKind::PublicKey) return std::nullopt;
    // A message hidden under a password: no key pair opens it.
    if (payload.kind == PayloadKind::Password) return ShowResult{ShowStatus::BadPassword, {}};
    return ShowResult{ShowStatus::NoMessage, {}};
}

}  // namespace

ShowResult decodePublicKeyPayload(std::string_view comment, SecretText passPhrase) {
    const CommentPayload payload = readCommentPayload(comment);
    if (const auto status = notForKeyPair(payload)) return *status;
    return openPublicKeyPayload(payload, std::move(passPhrase));
}

ShowResult showPublicKeyComment(std::string_view comment, std::string_view password,
                                const KeyFiles& files) {
    const CommentPayload payload = readCommentPayload(comment);
    if (const auto status = notForKeyPair(payload)) return *status;
    return openPublicKeyPayload(payload, confirmPassword(password, files));
}

ShowResult showPictureForKeyPair(const ShowRequest& request, const KeyFiles& files) {
    if (noPictureOpened(request.picture)) return {ShowStatus::NoPictureOpened, {}};
    return showPublicKeyComment(readPictureComment(request.picture), request.password, files);
}

}  // namespace quillmark
