#include "message/public_key_pipeline.h"

#include <algorithm>
#include <stdexcept>

#include "archive/hk_streams.h"
#include "cipher/blowfish_stream.h"
#include "crypto/elliptic_curve.h"
#include "io/hex_text.h"
#include "jpeg/jpg_comment.h"
#include "keys/key_pair.h"
#include "message/message_archive.h"

namespace quillmark {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// A weak session key is drawn again; each draw is weak with a chance near 1 in 30 000.
constexpr int kSessionKeyAttempts = 8;

bool holdsHexArchive(std::string_view archiveText) {
    const auto bytes = decodeWholeHex(archiveText);
    return bytes && !bytes->empty();
}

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

// Wipes the session key from the component and the archive once the payload is made or given up.
struct SessionKeyWiper {
    TEllipticCurve& curve;
    THKStreams& archive;
    ~SessionKeyWiper() {
        wipeSecret(curve.KeySession);
        wipeSecret(archive.Key);
    }
};

}  // namespace

std::string publicKeyPayload(std::string_view exchangedValue, std::string_view archiveText) {
    std::string payload;
    payload.reserve(kExchangedValueDigits + kLineBreak.size() + archiveText.size());
    if (exchangedValue.size() < kExchangedValueDigits) {
        payload.assign(kExchangedValueDigits - exchangedValue.size(), '0');
    }
    payload.append(exchangedValue).append(kLineBreak).append(archiveText);
    return payload;
}

std::string buildPublicKeyPayload(std::string_view message, std::string_view recipientKey,
                                  THKStreams& archive) {
    TEllipticCurve curve;
    curve.IOMode = TMode::Hex;
    const SessionKeyWiper wiper{curve, archive};
    for (int attempt = 0;; ++attempt) {
        curve.KeyPublic = std::string(recipientKey);
        curve.Encrypt();
        if (curve.KeySession.empty() || curve.ExchangedValue.empty() ||
            curve.ExchangedValue.size() > kExchangedValueDigits) {
            throw EUserError(MessageId::RecipientKeyInvalid);
        }
        // Under a weak key the archive would hold the message unenciphered.
        if (!hasWeakBlowfishKey(curve.KeySession)) break;
        if (attempt + 1 == kSessionKeyAttempts) throw std::runtime_error("No usable session key");
    }

    return publicKeyPayload(curve.ExchangedValue, sealMessage(message, curve.KeySession,
                                                              kMaximumPublicKeyArchiveSize, archive));
}

HideResult hideForRecipient(HideRequest request, std::string_view recipientKey, THKStreams& archive) {
    request.mode = EncryptionMode::Asymmetric;
    if (const auto failed = checkHide(request)) throw EUserError(*failed);
    return writeHiddenComment(request, buildPublicKeyPayload(request.message, recipientKey, archive));
}

PublicKeyPayloadParts splitPublicKeyPayload(std::string_view comment) {
    const std::size_t lineEnd = kExchangedValueDigits;
    if (comment.size() >= lineEnd + kLineBreak.size() && comment.substr(lineEnd, 2) == kLineBreak) {
        return {comment.substr(0, lineEnd), comment.substr(lineEnd + kLineBreak.size())};
    }
    if (const auto at = comment.find(kLineBreak); at != std::string_view::npos) {
        return {comment.substr(0, at), comment.substr(at + kLineBreak.size())};
    }
    const std::size_t rest = std::min(comment.size(), lineEnd + kLineBreak.size());
    return {comment.substr(0, std::min(comment.size(), lineEnd)), comment.substr(rest)};
}

ShowResult decodePublicKeyPayload(std::string_view comment, SecretText passPhrase,
                                  THKStreams& archive) {
    const PublicKeyPayloadParts parts = splitPublicKeyPayload(comment);
    if (!holdsHexArchive(parts.archiveText)) return {ShowStatus::NoMessage, {}};
    std::string session = sessionKeyFor(parts.exchangedValue, std::move(passPhrase));
    // Without a session key nothing opens (an archive stored unenciphered would open under any).
    if (session.empty()) return {ShowStatus::BadPassword, {}};

    ShowResult result = openMessage(parts.archiveText, session, archive);
    wipeSecret(session);
    wipeSecret(archive.Key);
    if (const auto zero = result.message.find('\0'); zero != std::string::npos) {
        result.message.resize(zero);
    }
    return result;
}

ShowResult showPublicKeyComment(std::string_view comment, std::string_view password,
                                const KeyFiles& files, THKStreams& archive) {
    if (comment.empty() || !holdsHexArchive(splitPublicKeyPayload(comment).archiveText)) {
        return {ShowStatus::NoMessage, {}};
    }
    return decodePublicKeyPayload(comment, ConfirmPassword(password, files), archive);
}

ShowResult showPictureForKeyPair(const ShowRequest& request, const KeyFiles& files,
                                 THKStreams& archive) {
    if (noPictureOpened(request.picture)) return {ShowStatus::NoPictureOpened, {}};
    TJPGComment jpeg;
    jpeg.FileName = request.picture;
    jpeg.ReadComment();
    return showPublicKeyComment(jpeg.Comment, request.password, files, archive);
}

}  // namespace quillmark
