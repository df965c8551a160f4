/*
 * Builds the two fixed benchmark inputs, each exactly kInputSize bytes: English-like text and
 * random bytes. Each comes from a Mersenne Twister with a fixed seed, so every run sees the same
 * data. input builds both on its first call and hands out references to them afterwards.
 */
#include "codec_inputs.h"

#include <array>
#include <random>
#include <string_view>

namespace quillmark::bench {
namespace {

// Words drawn with Zipf-like weights, with punctuation and line breaks.
Bytes englishLikeText() {
    static constexpr std::array<std::string_view, 64> kWords = {
        "the",     "of",      "and",     "to",      "a",       "in",       "is",       "it",
        "you",     "that",    "he",      "was",     "for",     "on",       "are",      "with",
        "as",      "his",     "they",    "be",      "at",      "one",      "have",     "this",
        "from",    "or",      "had",     "by",      "word",    "but",      "what",     "some",
        "we",      "can",     "out",     "other",   "were",    "all",      "there",    "when",
        "message", "picture", "hidden",  "comment", "secret",  "password", "window",   "receiver",
        "sender",  "public",  "private", "letters", "between", "morning",  "evening",  "garden",
        "quietly", "through", "because", "another", "without", "question", "answered", "together"};
    std::mt19937 random(20261212);
    std::vector<double> weights;
    for (std::size_t i = 0; i < kWords.size(); ++i)
        weights.push_back(1.0 / static_cast<double>(i + 1));
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    Bytes text;
    // The last word is added while the size is still below kInputSize, so it can overshoot by at
    // most one word and three separator bytes. The extra 16 covers that.
    text.reserve(kInputSize + 16);
    bool capital = true;
    while (text.size() < kInputSize) {
        const auto word = kWords[pick(random)];
        text.insert(text.end(), word.begin(), word.end());
        // Subtracting 32 uppercases the first letter, which holds because every word is lowercase
        // ASCII.
        if (capital) text[text.size() - word.size()] -= 'a' - 'A';
        capital = false;
        // Each of the three endings has one chance in 20, and a plain space takes the other 17.
        switch (random() % 20) {
        case 0:
            text.push_back('.');
            text.push_back(' ');
            capital = true;
            break;
        case 1:
            text.push_back(',');
            text.push_back(' ');
            break;
        case 2:
            text.push_back('.');
            text.push_back('\r');
            text.push_back('\n');
            capital = true;
            break;
        default: text.push_back(' ');
        }
    }
    // This trims the overshoot, possibly cutting the last word.
    text.resize(kInputSize);
    return text;
}

Bytes randomBytes() {
    std::mt19937 random(7);
    Bytes bytes(kInputSize);
    // Keeps only the low 8 bits of each 32-bit draw.
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

}  // namespace

const Bytes& input(int kind) {
    static const Bytes text = englishLikeText();
    static const Bytes random = randomBytes();
    // Any kind other than 0 gives the random bytes.
    return kind == 0 ? text : random;
}

}  // namespace quillmark::bench
