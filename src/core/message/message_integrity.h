#pragma once

#include <string_view>

#include "message/comment_payload.h"

namespace quillmark {

// The format carries no integrity check of its own; these tell what can still be seen to be
// wrong in an archive that a key opened, by what hide writes.

// True when the archive's body, deciphered under key, is enciphered exactly as hide enciphers
// (its filler bytes and count byte intact), and expands to a body holding the stream "MEMO1"
// alone, its stated length filling the body to its end.
bool archiveAsHideWritesIt(const CommentPayload& payload, std::string_view key);

// True when a stored message holds only what hide stores: no NUL (trailing ones excepted, as a
// foreign writer's terminator), a line feed only after a carriage return, at most
// kMaximumMessageLength bytes.
bool messageAsHideStoresIt(std::string_view message);

// True when key opens the archive's body (it deciphers, and expands to the archive's check bytes)
// but the body states an expanded length beyond kMessageExpandedLimit: a message too large to
// open, rather than a wrong key.
bool opensButTooLarge(const CommentPayload& payload, std::string_view key);

}  // namespace quillmark
