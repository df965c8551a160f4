#pragma once

#include <string_view>

#include "archive/stream_archive.h"
#include "message/password_pipeline.h"

namespace quillmark::fuzz {

inline constexpr std::string_view kPassword = "secret1";

// Shows comment with kPassword and inspects it; traps unless both judge it alike: what info
// calls no message, show calls no message; what show shows, info calls a password-mode message
// of the same encryption. Expansion is bounded, so the process's memory stays far below the
// -rss_limit_mb it runs under whatever the comment.
inline void checkShowAndInfoAgree(std::string_view comment) {
    const ShowResult shown = showComment(comment, kPassword);
    const PayloadInfo info = inspectComment(comment);
    if (info.commentSize != comment.size()) __builtin_trap();
    if (shown.status != ShowStatus::Shown && (!shown.message.empty() || shown.notEnciphered)) {
        __builtin_trap();
    }
    const bool carries = info.kind == PayloadKind::Password || info.kind == PayloadKind::PublicKey;
    if (!carries && shown.status != ShowStatus::NoMessage) __builtin_trap();
    if (shown.status == ShowStatus::Shown &&
        (info.kind != PayloadKind::Password || shown.notEnciphered == info.encrypted)) {
        __builtin_trap();
    }
    if (shown.message.size() > static_cast<std::size_t>(kMessageExpandedLimit)) __builtin_trap();
}

}  // namespace quillmark::fuzz
