/*
 * Builds a length-limited canonical Huffman code: a min-heap repeatedly merges the two rarest
 * nodes into a new inner node whose frequency is stored after the symbols' in frequencies, noting
 * the leaves in pop order. Leaf depths are then counted per length with depths over 16 capped, the
 * counts are adjusted until the Kraft sum is exact, lengths are handed out rarest first, and codes
 * follow in symbol order.
 */
#include "lzh/huffman_code.h"

#include <array>
#include <cassert>

#include "lzh/constants.h"

namespace quillmark::lzh {
namespace {

constexpr unsigned kMaxSymbols = kLiteralLengthSymbols;

class HeapBuilder {
public:
    explicit HeapBuilder(std::span<std::uint32_t> frequencies) : freq_(frequencies) {}

    // 1-based min-heap of node numbers keyed by frequency; entries carry their frequency.
    void push(unsigned node) { heap_[++size_] = {freq_[node], node}; }
    unsigned size() const { return size_; }
    unsigned top() const { return heap_[1].node; }

    void heapify() {
        for (unsigned i = size_ / 2; i >= 1; --i) siftDown(i);
    }

    void siftDown(unsigned i) {
        const Entry k = heap_[i];
        unsigned j;
        while ((j = 2 * i) <= size_) {
            // Takes the smaller child; on equal frequencies, the left one.
            if (j < size_ && heap_[j].freq > heap_[j + 1].freq) ++j;
            if (k.freq <= heap_[j].freq) break;
            heap_[i] = heap_[j];
            i = j;
        }
        heap_[i] = k;
    }

    // Replaces the top with the last entry.
    void popTop() {
        heap_[1] = heap_[size_--];
        siftDown(1);
    }
    void replaceTop(unsigned node) {
        heap_[1] = {freq_[node], node};
        siftDown(1);
    }

    // Children of each inner node, indexed by node number.
    std::array<unsigned, 2 * kMaxSymbols> left_{};
    std::array<unsigned, 2 * kMaxSymbols> right_{};

private:
    struct Entry {
        std::uint32_t freq;
        unsigned node;
    };

    std::span<std::uint32_t> freq_;
    std::array<Entry, kMaxSymbols + 1> heap_{};
    unsigned size_ = 0;
};

}  // namespace

unsigned buildHuffmanCode(std::span<std::uint32_t> frequencies, unsigned n,
                          std::span<std::uint8_t> lengths, std::span<std::uint16_t> codes) {
    assert(n <= kMaxSymbols && frequencies.size() >= 2 * n - 1 && lengths.size() >= n &&
           codes.size() >= n);
    HeapBuilder heap(frequencies);
    for (unsigned i = 0; i < n; ++i) {
        lengths[i] = 0;
        if (frequencies[i] != 0) heap.push(i);
    }
    if (heap.size() < 2) {
        const unsigned only = heap.size() == 1 ? heap.top() : 0;
        codes[only] = 0;
        return only;
    }
    heap.heapify();

    // Symbols in the order they leave the heap: least frequent first.
    std::array<unsigned, kMaxSymbols> leafOrder{};
    unsigned leafCount = 0;
    unsigned nextNode = n;
    unsigned root = 0;
    // Pops the rarest node i, reads the next rarest j, and overwrites j with their parent, so each
    // round shrinks the heap by one.
    do {
        const unsigned i = heap.top();
        if (i < n) leafOrder[leafCount++] = i;
        heap.popTop();
        const unsigned j = heap.top();
        if (j < n) leafOrder[leafCount++] = j;
        root = nextNode++;
        frequencies[root] = frequencies[i] + frequencies[j];
        heap.replaceTop(root);
        heap.left_[root] = i;
        heap.right_[root] = j;
    } while (heap.size() > 1);

    // Count the leaves per depth, depths beyond 16 counted as 16. Children are numbered below
    // their parent, so a walk down from the root visits parents first.
    std::array<unsigned, kMaxCodeLength + 1> countPerLength{};
    std::array<unsigned, 2 * kMaxSymbols> depth{};
    // Stops at n, below which the nodes are leaves.
    for (unsigned node = root; node >= n; --node) {
        for (const unsigned child : {heap.left_[node], heap.right_[node]}) {
            depth[child] = depth[node] + 1;
            if (child < n)
                ++countPerLength[depth[child] < kMaxCodeLength ? depth[child] : kMaxCodeLength];
        }
    }

    // Limit the lengths to 16 bits.
    std::uint32_t kraftSum = 0;
    for (unsigned i = 1; i <= kMaxCodeLength; ++i)
        kraftSum += countPerLength[i] << (kMaxCodeLength - i);
    // Capping overfills the code space; each round drops one leaf from length 16 and splits the
    // deepest shorter leaf into two one level down, keeping the leaf count and lowering the sum by
    // 1. When no depth exceeds 16, the sum is already 65536 and nothing changes.
    while (kraftSum != (1u << kMaxCodeLength)) {
        --countPerLength[kMaxCodeLength];
        for (unsigned i = kMaxCodeLength - 1; i > 0; --i) {
            if (countPerLength[i] != 0) {
                --countPerLength[i];
                countPerLength[i + 1] += 2;
                break;
            }
        }
        --kraftSum;
    }

    // The least frequent symbols get the longest codes.
    auto next = leafOrder.begin();
    // The counts still add up to leafCount, so next stops at the end of leafOrder's used part.
    for (unsigned length = kMaxCodeLength; length > 0; --length) {
        for (unsigned k = 0; k < countPerLength[length]; ++k)
            lengths[*next++] = static_cast<std::uint8_t>(length);
    }

    std::array<std::uint32_t, kMaxCodeLength + 2> start{};
    // start[i] is the first code of length i: the code after the last one of length i - 1, one bit
    // longer; e.g. lengths 1, 2, 2 give codes 0, 10 and 11, dealt out to symbols of equal length
    // in index order.
    for (unsigned i = 1; i <= kMaxCodeLength; ++i)
        start[i + 1] = (start[i] + countPerLength[i]) << 1;
    for (unsigned symbol = 0; symbol < n; ++symbol) {
        if (lengths[symbol] != 0)
            codes[symbol] = static_cast<std::uint16_t>(start[lengths[symbol]]++);
    }
    return root;
}

}  // namespace quillmark::lzh
