/*
 * Finds, for each input position, the longest match among the previous 8192 positions. These
 * positions are kept in a tree whose inner nodes carry a match level and a recent position, and
 * whose children are looked up by hashing the parent with the next byte. text_ holds the window
 * below pos_ and up to 256 bytes of look-ahead. advance() slides the buffer down 8192 bytes when
 * pos_ reaches 16384, then removes the leaf numbered pos_ and inserts the new position, which sets
 * matchLength_ and matchPosition_.
 */
#include "lzh/match_finder.h"

#include <bit>
#include <cstring>
#include <span>

#include "lzh/stream_io.h"

namespace quillmark::lzh {
namespace {

// Length of the common prefix of a and b from length up to limit.
unsigned commonLength(const std::uint8_t* a, const std::uint8_t* b, unsigned length,
                      unsigned limit) {
    // Compares 8 bytes at a time; the first differing byte is the lowest in memory, so on
    // little-endian the trailing zero bits of the XOR find it, e.g. 16 zeros mean 2 more matching
    // bytes.
    while (length + 8 <= limit) {
        std::uint64_t wordA;
        std::uint64_t wordB;
        std::memcpy(&wordA, a + length, 8);
        std::memcpy(&wordB, b + length, 8);
        if (const std::uint64_t diff = wordA ^ wordB; diff != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                return length + static_cast<unsigned>(std::countr_zero(diff)) / 8;
            } else {
                return length + static_cast<unsigned>(std::countl_zero(diff)) / 8;
            }
        }
        length += 8;
    }
    while (length < limit && a[length] == b[length]) ++length;
    return length;
}

}  // namespace

MatchFinder::MatchFinder(Stream& source) : source_(source) {
    for (unsigned i = kRootBase; i < kRootEnd; ++i) {
        level_[i] = 1;
        position_[i] = 0;
    }
    for (unsigned i = kLeafBase; i < kNodeCount; ++i) parent(i) = 0;
    // Nodes 1-8191 chain through next into the free list that split() takes from, ending at 0.
    for (unsigned i = 1; i < kDictionarySize - 1; ++i) next(i) = static_cast<std::uint16_t>(i + 1);
    next(kDictionarySize - 1) = 0;
    buckets_.fill(0);

    remaining_ = static_cast<unsigned>(
        readUpTo(source_, std::span(text_).subspan(kDictionarySize, kDictionarySize + kMaxMatch)));
    matchLength_ = 0;
    pos_ = kDictionarySize;
    insertPosition();
    cutMatchToRemaining();
}

void MatchFinder::advance() {
    --remaining_;
    if (++pos_ == 2 * kDictionarySize) {
        // Bytes past the newly read ones keep their old contents.
        std::memmove(&text_[0], &text_[kDictionarySize], kDictionarySize + kMaxMatch);
        remaining_ += static_cast<unsigned>(readUpTo(
            source_, std::span(text_).subspan(kDictionarySize + kMaxMatch, kDictionarySize)));
        pos_ = kDictionarySize;
    }
    // The leaf numbered pos_ still holds the position 8192 back, so it leaves the tree before the
    // new position takes its number.
    deletePosition();
    insertPosition();
}

unsigned MatchFinder::child(unsigned q, unsigned c) {
    unsigned r = next(hash(q, c));
    // With q written into node 0's parent, the walk stops at 0 when no node on the chain has
    // parent q, so 0 means no child.
    links_[0].parent = static_cast<std::uint16_t>(q);  // sentinel
    while (links_[r].parent != q) r = links_[r].next;
    return r;
}

void MatchFinder::makeChild(unsigned q, unsigned c, unsigned r) {
    const unsigned h = hash(q, c);
    const unsigned t = next(h);
    next(h) = static_cast<std::uint16_t>(r);
    next(r) = static_cast<std::uint16_t>(t);
    previous(t) = static_cast<std::uint16_t>(r);
    previous(r) = static_cast<std::uint16_t>(h);
    parent(r) = static_cast<std::uint16_t>(q);
    ++childCount_[q];
}

// Puts a new inner node at level matchLength_ in old's place, with old and the new leaf pos_ as
// its children, keyed by the bytes at which their texts first differ.
void MatchFinder::split(unsigned old) {
    const unsigned node = freeNode_;
    freeNode_ = next(node);
    childCount_[node] = 0;
    takePlace(old, node);
    level_[node] = static_cast<std::uint8_t>(matchLength_);
    position_[node] = static_cast<std::uint16_t>(pos_);
    makeChild(node, text_[matchPosition_ + matchLength_], old);
    makeChild(node, text_[pos_ + matchLength_], pos_);
}

void MatchFinder::insertPosition() {
    unsigned q;
    unsigned r;
    if (matchLength_ >= 4) {
        // The previous position's match, one byte shorter, still holds here: start from its leaf.
        --matchLength_;
        r = (matchPosition_ + 1) | kLeafBase;
        while ((q = parent(r)) == 0) r = next(r);
        // Climbs to the deepest ancestor shallower than the shortened match.
        while (level_[q] >= matchLength_) {
            r = q;
            q = parent(q);
        }
        unsigned t = q;
        while (position_[t] & kPendingFlag) {
            position_[t] = static_cast<std::uint16_t>(pos_);
            t = parent(t);
        }
        if (t < kDictionarySize) position_[t] = static_cast<std::uint16_t>(pos_ | kPendingFlag);
    } else {
        q = text_[pos_] + kRootBase;
        const unsigned c = text_[pos_ + 1];
        r = child(q, c);
        if (r == 0) {
            makeChild(q, c, pos_);
            matchLength_ = 1;
            return;
        }
        matchLength_ = 2;
    }
    for (;;) {
        unsigned limit;
        if (r >= kLeafBase) {
            limit = kMaxMatch;
            matchPosition_ = r;
        } else {
            limit = level_[r];
            matchPosition_ = position_[r] & ~kPendingFlag;
        }
        // A slide does not move stored positions; one at or past pos_ dates from before the slide,
        // and its bytes now sit 8192 lower.
        if (matchPosition_ >= pos_) matchPosition_ -= kDictionarySize;
        // A leaf can match up to 256 bytes and an inner node up to its level; stopping short
        // splits the edge.
        if (matchLength_ < limit) {
            matchLength_ = commonLength(&text_[pos_], &text_[matchPosition_], matchLength_, limit);
            if (matchLength_ < limit) {
                split(r);
                return;
            }
        }
        if (matchLength_ >= kMaxMatch) break;
        position_[r] = static_cast<std::uint16_t>(pos_);
        q = r;
        const unsigned c = text_[pos_ + matchLength_];
        r = child(q, c);
        if (r == 0) {
            makeChild(q, c, pos_);
            return;
        }
        ++matchLength_;
    }
    // A full-length match: the new leaf takes the old one's place, and the old leaf points to it.
    takePlace(r, pos_);  // r's parent is q
    parent(r) = 0;
    next(r) = static_cast<std::uint16_t>(pos_);
}

void MatchFinder::deletePosition() {
    // A leaf with parent 0 is not in the tree: it is unused or was replaced.
    if (parent(pos_) == 0) return;
    unlink(pos_);
    const unsigned r = parent(pos_);
    parent(pos_) = 0;
    if (r >= kDictionarySize || --childCount_[r] > 1) return;

    // r has one child left and goes: pass the newest position below it up the pending ancestors.
    const unsigned t = unwrap(position_[r] & ~kPendingFlag);
    unsigned s = t;
    unsigned q = parent(r);
    unsigned u;
    while ((u = position_[q]) & kPendingFlag) {
        u = unwrap(u & ~kPendingFlag);
        if (u > s) s = u;
        position_[q] = static_cast<std::uint16_t>(s | kDictionarySize);
        q = parent(q);
    }
    if (q < kDictionarySize) {
        u = unwrap(u);
        if (u > s) s = u;
        position_[q] = static_cast<std::uint16_t>(s | kDictionarySize | kPendingFlag);
    }
    // The remaining child is found by the byte at r's level in the text of r's position; it takes
    // r's place, and r returns to the free list.
    const unsigned onlyChild = child(r, text_[t + level_[r]]);
    unlink(onlyChild);
    takePlace(r, onlyChild);
    parent(r) = 0;
    next(r) = static_cast<std::uint16_t>(freeNode_);
    freeNode_ = r;
}

}  // namespace quillmark::lzh
