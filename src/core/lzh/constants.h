#pragma once

#include <cstddef>

namespace quillmark::lzh {

inline constexpr unsigned kDictionaryBits = 13;
inline constexpr unsigned kDictionarySize = 1u << kDictionaryBits;  // 8192
inline constexpr unsigned kDictionaryMask = kDictionarySize - 1;
inline constexpr unsigned kMaxMatch = 256;
inline constexpr unsigned kThreshold = 3;  // shortest match coded as a match

// Literal/length alphabet: bytes 0-255, then match lengths 3-256 as symbols 256-509.
inline constexpr unsigned kLiteralLengthSymbols = 256 + kMaxMatch + 1 - kThreshold;  // 510
inline constexpr unsigned kLengthSymbolOffset = 256 - kThreshold;                    // 253
inline constexpr unsigned kPositionSymbols = kDictionaryBits + 1;                    // 14
inline constexpr unsigned kCodeLengthSymbols = 16 + 3;                               // 19

inline constexpr int kCodeLengthCountBits = 5;
inline constexpr int kLiteralLengthCountBits = 9;
inline constexpr int kPositionCountBits = 4;
inline constexpr unsigned kCodeLengthSpecialIndex = 3;
inline constexpr unsigned kMaxCodeLength = 16;

inline constexpr int kLiteralLengthTableBits = 12;
inline constexpr int kCodeLengthTableBits = 8;  // also for positions

inline constexpr std::size_t kChunkSize = 8192;
inline constexpr unsigned kItemBufferSize = 16384;
// A block is sent when a new flag byte would start at or beyond this index.
inline constexpr unsigned kItemBufferLimit = kItemBufferSize - 3 * 8;

// Tree arrays: n symbols plus up to n - 1 inner nodes.
inline constexpr unsigned kLiteralLengthNodes = 2 * kLiteralLengthSymbols - 1;  // 1019

}  // namespace quillmark::lzh
