#pragma once

#include <array>
#include <cstdint>

#include "io/stream.h"
#include "lzh/constants.h"

namespace quillmark::lzh {

// Finds the longest earlier match (up to 256 bytes, at most 8191 back) of the text at the
// current position with a trie over the last 8192 positions. Among equally long matches it
// reports the position recorded at the node where the search ends, which fixes the encoder's
// output bytes.
//
// Node numbers: 1-8191 inner nodes (a free list chained through next), 8192-16383 leaves, one
// per text position, of which 8192-8447 are also the roots for the 256 first bytes. The child of
// node q by byte c is found in the sibling chain of bucket hash(q, c); a chain's head is linked
// as number 16384 + bucket. Buckets only speed up the look-up: for a given q every c has its own
// bucket, so the chains' layout never changes a match.
class MatchFinder {
public:
    // Loads the first 8448 bytes of source and inserts the first position.
    explicit MatchFinder(Stream& source);
    MatchFinder(const MatchFinder&) = delete;
    MatchFinder& operator=(const MatchFinder&) = delete;

    unsigned remaining() const { return remaining_; }
    unsigned matchLength() const { return matchLength_; }
    unsigned matchPosition() const { return matchPosition_; }
    unsigned position() const { return pos_; }
    std::uint8_t previousByte() const { return text_[pos_ - 1]; }
    void cutMatchToRemaining() {
        if (matchLength_ > remaining_) matchLength_ = remaining_;
    }

    // Moves to the next position, sliding the text when it reaches the end of the buffer,
    // and finds that position's match.
    void advance();

private:
    static constexpr unsigned kRootBase = kDictionarySize;
    static constexpr unsigned kLeafBase = kDictionarySize;
    static constexpr unsigned kNodeCount = 2 * kDictionarySize;
    static constexpr unsigned kRootEnd = kRootBase + 256;
    static constexpr unsigned kBucketBits = 15;  // bucket link numbers must stay below 65536
    static constexpr unsigned kBucketCount = 1u << kBucketBits;
    static constexpr std::uint16_t kPendingFlag = 0x8000;
    static_assert(kNodeCount + kBucketCount <= 0x10000, "links are 16-bit");

    // Chain link number of the bucket for the child of q by c.
    static unsigned hash(unsigned q, unsigned c) {
        return kNodeCount + ((((q * 0x9E3779B1u) >> (32 - kBucketBits)) + c) & (kBucketCount - 1));
    }

    // The links of one node, together so that a chain walk touches one place per node.
    struct Links {
        std::uint16_t parent;
        std::uint16_t next;
        std::uint16_t previous;
        std::uint16_t unused;
    };

    // next of a node or of a bucket (numbers from kNodeCount on).
    std::uint16_t& next(unsigned link) {
        return link < kNodeCount ? links_[link].next : buckets_[link - kNodeCount];
    }
    std::uint16_t& parent(unsigned node) { return links_[node].parent; }
    std::uint16_t& previous(unsigned node) { return links_[node].previous; }

    // Removes node from its sibling chain.
    void unlink(unsigned node) {
        const unsigned before = previous(node);
        const unsigned after = next(node);
        next(before) = static_cast<std::uint16_t>(after);
        previous(after) = static_cast<std::uint16_t>(before);
    }
    // node takes old's place in old's sibling chain, under old's parent.
    void takePlace(unsigned old, unsigned node) {
        const unsigned before = previous(old);
        const unsigned after = next(old);
        previous(node) = static_cast<std::uint16_t>(before);
        next(before) = static_cast<std::uint16_t>(node);
        next(node) = static_cast<std::uint16_t>(after);
        previous(after) = static_cast<std::uint16_t>(node);
        parent(node) = parent(old);
    }

    unsigned child(unsigned q, unsigned c);
    void makeChild(unsigned q, unsigned c, unsigned r);
    void split(unsigned old);
    void insertPosition();
    void deletePosition();
    // A stored position at or beyond pos_ belongs to the previous buffer load.
    unsigned unwrap(unsigned position) const {
        return position >= pos_ ? position - kDictionarySize : position;
    }

    Stream& source_;
    std::array<std::uint8_t, 2 * kDictionarySize + kMaxMatch> text_{};
    std::array<std::uint8_t, kRootEnd> level_{};
    std::array<std::uint8_t, kRootEnd> childCount_{};
    std::array<std::uint16_t, kRootEnd> position_{};
    std::array<Links, kNodeCount> links_{};
    std::array<std::uint16_t, kBucketCount> buckets_{};
    unsigned pos_ = kDictionarySize;
    unsigned remaining_ = 0;
    unsigned matchLength_ = 0;
    unsigned matchPosition_ = 0;
    unsigned freeNode_ = 1;
};

}  // namespace quillmark::lzh
