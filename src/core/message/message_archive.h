#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "message/comment_payload.h"
#include "message/password_pipeline.h"

namespace quillmark {

// What both hiding modes share: the archive that carries the message, and writing the payload
// as the picture's comment.

// The stored text as the only stream "MEMO1" of an archive compressed and enciphered under key,
// serialised and written as upper-case hexadecimal text. Throws UserError(texts::messageTooLong)
// when the serialised archive has more than archiveLimit bytes.
std::string sealMessage(std::string_view stored, std::string_view key, std::size_t archiveLimit);

// The whole "MEMO1" stream of a payload's archive (readCommentPayload), opened under key and
// expanded at most to kMessageExpandedLimit: status Shown with the stream's bytes as message and
// notEnciphered set from the archive's flag; BadPassword when the archive does not load,
// TooLargeToOpen when it does not load because key opens a message too large to expand. Throws
// nothing but std::bad_alloc.
ShowResult openMessage(const CommentPayload& payload, std::string_view key);

// Writes comment as the only comment segment: into the destination when the request names one
// (one pass, replaced atomically), else into the picture itself (replaced atomically).
HideResult writeHiddenComment(const HideRequest& request, std::string comment);

}  // namespace quillmark
