#include "message/public_key_pipeline.h"

#include <optional>
#include <stdexcept>

#include "cipher/blowfish_stream.h"
#include "crypto/elliptic_curve.h"
#include "jpeg/jpeg_comment.h"
#include "keys/key_pair.h"
#include "message/comment_payload.h"
#include "message/message_archive.h"

namespace quillmark {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// A weak session key is drawn again; each draw is weak with a chance near 1 in 30 000.
constexpr int kSessionKeyAttempts = 8;

// The session key rebuilt from the exchanged value and the pass phrase; empty when the
// component refuses them. The component's secrets are wiped before it goes.
std::string sessionKeyFor(std::string_view exchangedValue, SecretText passPhrase) {
    TEllipticCurve curve;
    curve.IOMode = TMode::Hex;
    curve.PassPhrase = std::string(passPhrase.view());
    curve.MakeKey();
    curve.ExchangedValue = std::string(exchangedValue);
    curve.Decrypt();
    std::string session = std::move(curve.KeySession);
    wipeSecret(curve.PassPhrase);
    wipeSecret(curve.KeySecret);
    return session;
}

// Wipes the session key from the component once the payload is made or given up.
struct SessionKeyWiper {
    TEllipticCurve& curve;
    ~SessionKeyWiper() { wipeSecret(curve.KeySession); }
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
    TEllipticCurve curve;
    curve.IOMode = TMode::Hex;
    const SessionKeyWiper wiper{curve};
    for (int attempt = 0;; ++attempt) {
        curve.KeyPublic = std::string(recipientKey);
        curve.Encrypt();
        if (curve.KeySession.empty() || curve.ExchangedValue.empty() ||
            curve.ExchangedValue.size() > kExchangedValueLength) {
            throw EUserError(MessageId::RecipientKeyInvalid);
        }
        // Under a weak key the archive would hold the message unenciphered.
        if (!hasWeakBlowfishKey(curve.KeySession)) break;
        if (attempt + 1 == kSessionKeyAttempts) throw std::runtime_error("No usable session key");
    }

    return publicKeyPayload(curve.ExchangedValue, sealMessage(message, curve.KeySession,
                                                              kMaximumPublicKeyArchiveSize));
}

HideResult hideForRecipient(HideRequest request, std::string_view recipientKey) {
    request.mode = EncryptionMode::Asymmetric;
    if (const auto failed = checkHide(request)) throw EUserError(*failed);
    return writeHiddenComment(request, buildPublicKeyPayload(request.message, recipientKey));
}

namespace {

// Shows a payload already judged: only a public-key one is opened.
ShowResult openPublicKeyPayload(const CommentPayload& payload, SecretText passPhrase) {
    std::string session = sessionKeyFor(payload.exchangedValue, std::move(passPhrase));
    // Without a session key nothing opens (an archive stored unenciphered would open under any).
    if (session.empty()) return {ShowStatus::BadPassword, {}};

    ShowResult result = openMessage(payload, session);
    wipeSecret(session);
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
