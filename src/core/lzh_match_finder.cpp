/*
 * Keeps a path-compressed trie of the last kDictionarySize text positions and gives the encoder
 * the longest earlier match of the current position. A leaf's number is its position in text_, so
 * advance first deletes the leaf at pos_, which holds the position kDictionarySize bytes back, and
 * then inserts pos_ as a new leaf. Inner nodes record level_ (bytes of shared prefix),
 * childCount_, and position_ (a position below them, which may be flagged pending). insertPosition
 * leaves matchLength_ and matchPosition_ for the new position.
 */
#include "lzh_match_finder.h"

#include <cstring>
#include <span>

#include "lzh_stream_io.h"

namespace quillmark::lzh {

MatchFinder::MatchFinder(Stream& source) : source_(source) {
    // Each root stands for one first byte, so its level is 1.
    for (unsigned i = kRootBase; i < kRootEnd; ++i) {
        level_[i] = 1;
        position_[i] = 0;
    }
    for (unsigned i = kLeafBase; i < kNodeCount; ++i) parent_[i] = 0;
    // Inner nodes 1 to kDictionarySize - 1 start on the free list; 0 ends the list and also ends
    // sibling chains.
    for (unsigned i = 1; i < kDictionarySize - 1; ++i) next_[i] = static_cast<std::uint16_t>(i + 1);
    next_[kDictionarySize - 1] = 0;
    for (unsigned i = kBucketBase; i <= kLastBucket; ++i) next_[i] = 0;

    // The text starts at kDictionarySize, with kMaxMatch bytes of look-ahead beyond the window.
    remaining_ = static_cast<unsigned>(
        readUpTo(source_, std::span(text_).subspan(kDictionarySize, kDictionarySize + kMaxMatch)));
    matchLength_ = 0;
    pos_ = kDictionarySize;
    insertPosition();
    cutMatchToRemaining();
}

void MatchFinder::advance() {
    --remaining_;
    // At the end of the buffer the upper half and its look-ahead move down, so pos_ and the leaf
    // numbers keep their values for the next kDictionarySize positions.
    if (++pos_ == 2 * kDictionarySize) {
        // Bytes past the newly read ones keep their old contents.
        std::memmove(&text_[0], &text_[kDictionarySize], kDictionarySize + kMaxMatch);
        remaining_ += static_cast<unsigned>(
            readUpTo(source_, std::span(text_).subspan(kDictionarySize + kMaxMatch, kDictionarySize)));
        pos_ = kDictionarySize;
    }
    // The deletion has to come first, because the new leaf reuses the number pos_.
    deletePosition();
    insertPosition();
}

unsigned MatchFinder::child(unsigned q, unsigned c) {
    unsigned r = next_[hash(q, c)];
    // Setting node 0's parent to q makes the walk stop at 0 when q has no child in this chain.
    parent_[0] = static_cast<std::uint16_t>(q);  // sentinel
    while (parent_[r] != q) r = next_[r];
    return r;
}

void MatchFinder::makeChild(unsigned q, unsigned c, unsigned r) {
    const unsigned h = hash(q, c);
    const unsigned t = next_[h];
    next_[h] = static_cast<std::uint16_t>(r);
    next_[r] = static_cast<std::uint16_t>(t);
    previous_[t] = static_cast<std::uint16_t>(r);
    previous_[r] = static_cast<std::uint16_t>(h);
    parent_[r] = static_cast<std::uint16_t>(q);
    ++childCount_[q];
}

// A free node takes old's place with the matched length as its level. For example, with
// matchLength_ 5, old and pos_ hang below it by their sixth bytes.
void MatchFinder::split(unsigned old) {
    const unsigned node = freeNode_;
    freeNode_ = next_[node];
    childCount_[node] = 0;
    unsigned t = previous_[old];
    previous_[node] = static_cast<std::uint16_t>(t);
    next_[t] = static_cast<std::uint16_t>(node);
    t = next_[old];
    next_[node] = static_cast<std::uint16_t>(t);
    previous_[t] = static_cast<std::uint16_t>(node);
    parent_[node] = parent_[old];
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
        // The text at pos_ repeats matchPosition_ + 1 for matchLength_ bytes; OR-ing kLeafBase
        // turns an unwrapped position back into its leaf number.
        r = (matchPosition_ + 1) | kLeafBase;
        while ((q = parent_[r]) == 0) r = next_[r];
        // This climbs to the deepest ancestor shallower than the known match; r is the node below
        // it on the path.
        while (level_[q] >= matchLength_) {
            r = q;
            q = parent_[q];
        }
        unsigned t = q;
        // Pending ancestors take pos_ and lose the flag; the first unflagged inner node above them
        // gets pos_ with the flag set.
        while (position_[t] & kPendingFlag) {
            position_[t] = static_cast<std::uint16_t>(pos_);
            t = parent_[t];
        }
        if (t < kDictionarySize) position_[t] = static_cast<std::uint16_t>(pos_ | kPendingFlag);
    } else {
        q = text_[pos_] + kRootBase;
        const unsigned c = text_[pos_ + 1];
        r = child(q, c);
        // A new leaf under the root matches only the root's single byte.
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
        // A stored position at or past pos_ belongs to the previous buffer load.
        if (matchPosition_ >= pos_) matchPosition_ -= kDictionarySize;
        const std::uint8_t* here = &text_[pos_ + matchLength_];
        const std::uint8_t* there = &text_[matchPosition_ + matchLength_];
        while (matchLength_ < limit) {
            if (*here != *there) {
                // A mismatch inside an edge splits it at the bytes matched so far.
                split(r);
                return;
            }
            ++matchLength_;
            ++here;
            ++there;
        }
        if (matchLength_ >= kMaxMatch) break;
        // Only an inner node reaches this line, since a leaf's limit is kMaxMatch; it now records
        // the newest position.
        position_[r] = static_cast<std::uint16_t>(pos_);
        q = r;
        r = child(q, *here);
        if (r == 0) {
            makeChild(q, *here, pos_);
            return;
        }
        ++matchLength_;
    }
    // A full-length match: the new leaf takes the old one's place, and the old leaf points to it.
    unsigned t = previous_[r];
    previous_[pos_] = static_cast<std::uint16_t>(t);
    next_[t] = static_cast<std::uint16_t>(pos_);
    t = next_[r];
    next_[pos_] = static_cast<std::uint16_t>(t);
    previous_[t] = static_cast<std::uint16_t>(pos_);
    parent_[pos_] = static_cast<std::uint16_t>(q);
    parent_[r] = 0;
    next_[r] = static_cast<std::uint16_t>(pos_);
}

void MatchFinder::deletePosition() {
    // A leaf that was replaced or never inserted is not in the trie.
    if (parent_[pos_] == 0) return;
    unsigned r = previous_[pos_];
    unsigned s = next_[pos_];
    next_[r] = static_cast<std::uint16_t>(s);
    previous_[s] = static_cast<std::uint16_t>(r);
    r = parent_[pos_];
    parent_[pos_] = 0;
    // Roots and inner nodes that still have two or more children stay.
    if (r >= kDictionarySize || --childCount_[r] > 1) return;

    // r has one child left and goes: pass the newest position below it up the pending ancestors.
    unsigned t = unwrap(position_[r] & ~kPendingFlag);
    s = t;
    unsigned q = parent_[r];
    unsigned u;
    while ((u = position_[q]) & kPendingFlag) {
        u = unwrap(u & ~kPendingFlag);
        if (u > s) s = u;
        position_[q] = static_cast<std::uint16_t>(s | kDictionarySize);
        q = parent_[q];
    }
    if (q < kDictionarySize) {
        u = unwrap(u);
        if (u > s) s = u;
        position_[q] = static_cast<std::uint16_t>(s | kDictionarySize | kPendingFlag);
    }
    // s, r's child by the byte at depth level_[r] of position t, leaves its chain and takes r's
    // place under r's parent.
    s = child(r, text_[t + level_[r]]);
    t = previous_[s];
    u = next_[s];
    next_[t] = static_cast<std::uint16_t>(u);
    previous_[u] = static_cast<std::uint16_t>(t);
    t = previous_[r];
    next_[t] = static_cast<std::uint16_t>(s);
    previous_[s] = static_cast<std::uint16_t>(t);
    t = next_[r];
    previous_[t] = static_cast<std::uint16_t>(s);
    next_[s] = static_cast<std::uint16_t>(t);
    parent_[s] = parent_[r];
    parent_[r] = 0;
    // r goes back to the head of the free list.
    next_[r] = static_cast<std::uint16_t>(freeNode_);
    freeNode_ = r;
}

}  // namespace quillmark::lzh
