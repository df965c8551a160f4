/*
 * Turns a stored message into the hexadecimal comment text and back, and writes that text into a
 * picture. sealMessage serialises the one-stream archive under a key and hex-encodes it.
 * openMessage loads a payload that readCommentPayload has already judged; when loading fails, it
 * asks opensButTooLarge whether the key was right after all. writeHiddenComment is the last step
 * of both hiding modes.
 */
#include "message/message_archive.h"

#include <filesystem>

#include "archive/single_stream.h"
#include "archive/stream_archive.h"
#include "io/corrupt_file_error.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "jpeg/jpeg_comment.h"
#include "message/message_integrity.h"

namespace quillmark {

std::string sealMessage(std::string_view stored, std::string_view key, std::size_t archiveLimit) {
    const MemoryStream serialised = saveSingleStream(kMessageStreamName, stored, key);
    if (static_cast<std::size_t>(serialised.size()) > archiveLimit) {
        throw UserError(texts::messageTooLong);
    }
    return encodeHex(serialised.data());
}

ShowResult openMessage(const CommentPayload& payload, std::string_view key) {
    try {
        return {ShowStatus::Shown,
                loadSingleStream(payload.archive, kMessageStreamName, key, kMessageExpandedLimit),
                !payload.encrypted()};
    } catch (const CorruptFileError&) {
        return {
            opensButTooLarge(payload, key) ? ShowStatus::TooLargeToOpen : ShowStatus::BadPassword,
            {}};
    }
}

HideResult writeHiddenComment(const HideRequest& request, std::string comment) {
    HideResult result;
    result.writtenFile = request.destinationName.empty() ? request.picture
                                                         : destinationPath(request.destinationName);
    // Read before writing: with no destination the picture itself is rewritten, and its old size
    // would be lost.
    result.oldSize = std::filesystem::file_size(request.picture);
    result.comment = std::move(comment);

    JpegComment jpeg;
    jpeg.fileName = request.picture;
    jpeg.comment = result.comment;
    result.newSize = jpeg.writeCommentTo(result.writtenFile);
    return result;
}

}  // namespace quillmark
