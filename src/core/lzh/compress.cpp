/*
 * Compresses the rest of source behind a 32-bit byte count, feeding literals and matches from the
 * match finder to the block encoder, which writes through the bit writer.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

#include "lzh/bit_writer.h"
#include "lzh/block_encoder.h"
#include "lzh/constants.h"
#include "lzh/lzh.h"
#include "lzh/match_finder.h"
#include "lzh/stream_io.h"

namespace quillmark {

using namespace lzh;

void lzhCompress(Stream& source, Stream& dest) {
    const std::int64_t length = source.size() - source.position();
    if (length > std::numeric_limits<std::int32_t>::max()) {
        throw std::length_error("Source too large to compress");
    }
    writeInt32(dest, static_cast<std::int32_t>(length < 0 ? 0 : length));

    auto bits = std::make_unique<BitWriter>(dest);
    auto blocks = std::make_unique<BlockEncoder>(*bits);
    auto finder = std::make_unique<MatchFinder>(source);
    // One-step lazy matching: a match is taken only when the next position does not match longer.
    while (finder->remaining() > 0) {
        unsigned lastLength = finder->matchLength();
        const unsigned lastPosition = finder->matchPosition();
        finder->advance();
        finder->cutMatchToRemaining();
        if (finder->matchLength() > lastLength || lastLength < kThreshold) {
            blocks->putLiteral(finder->previousByte());
        } else {
            // position() is now one past the match start P, so distance - 1 = P - lastPosition - 1
            // becomes position() - lastPosition - 2; the mask folds unsigned wrap-around into
            // 0-8191.
            blocks->putMatch(lastLength, (finder->position() - lastPosition - 2) & kDictionaryMask);
            while (--lastLength > 0) finder->advance();
            finder->cutMatchToRemaining();
        }
    }
    finder.reset();
    // The last block goes out before the bit writer flushes its pending bits.
    blocks->finish();
    bits->finish();
}

}  // namespace quillmark
