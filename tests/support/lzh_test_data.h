#pragma once

// Deterministic inputs for the LZH codec tests.

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace quillmark {

enum class TestDataKind { Text, Random, Runs, Zeros };

inline std::string_view testDataKindName(TestDataKind kind) {
    switch (kind) {
    case TestDataKind::Text: return "text";
    case TestDataKind::Random: return "random";
    case TestDataKind::Runs: return "runs";
    case TestDataKind::Zeros: return "zeros";
    }
    return "?";
}

// Text: words from a small list with spaces and line breaks. Runs: runs of 1-300 equal bytes.
inline std::vector<std::uint8_t> makeTestData(TestDataKind kind, std::size_t size, unsigned seed) {
    static constexpr std::string_view kWords[] = {
        "the", "secret", "message", "is",     "hidden", "in",    "a",      "picture", "comment",
        "and", "only",   "the",     "right",  "key",    "opens", "it",     "again",   "when",
        "you", "press",  "show",    "button", "of",     "this",  "window", "quill",   "mark"};
    std::mt19937 random(seed);
    std::vector<std::uint8_t> data;
    data.reserve(size);
    while (data.size() < size) {
        switch (kind) {
        case TestDataKind::Text: {
            const auto word = kWords[random() % std::size(kWords)];
            data.insert(data.end(), word.begin(), word.end());
            data.push_back(random() % 12 == 0 ? '\n' : ' ');
            break;
        }
        case TestDataKind::Random: data.push_back(static_cast<std::uint8_t>(random())); break;
        case TestDataKind::Runs:
            data.insert(data.end(), 1 + random() % 300, static_cast<std::uint8_t>(random() % 4));
            break;
        case TestDataKind::Zeros: data.push_back(0); break;
        }
    }
    data.resize(size);
    return data;
}

// 65536 bytes in which every pair of consecutive bytes is different from every other pair
// (a de Bruijn sequence of order 2 over the byte values), so nothing two bytes long repeats.
inline std::vector<std::uint8_t> makeDeBruijnPairs() {
    std::vector<std::uint8_t> sequence;
    sequence.reserve(65536);
    // Lyndon words of length 1 and 2 in lexicographic order: (a) and (a, b) with a < b.
    for (unsigned a = 0; a < 256; ++a) {
        sequence.push_back(static_cast<std::uint8_t>(a));
        for (unsigned b = a + 1; b < 256; ++b) {
            sequence.push_back(static_cast<std::uint8_t>(a));
            sequence.push_back(static_cast<std::uint8_t>(b));
        }
    }
    return sequence;
}

}  // namespace quillmark
