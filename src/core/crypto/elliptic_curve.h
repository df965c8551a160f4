#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "crypto/long_integer.h"

namespace quillmark {

// Text form of every key property.
enum class TMode : std::uint8_t { Base64 = 0, Hex = 1 };

// The public-key component: its inputs and outputs are texts held in the properties below, each
// read and written directly. No method throws: every failure (missing input, malformed text, a
// key that is not a point of the base point's subgroup) ends in Clear.
class TEllipticCurve {
public:
    static constexpr std::size_t digestSize = 20;

    // PassPhrase -> KeyPublic, KeySecret, Valid := true.
    void MakeKey() noexcept;
    // KeyPublic -> ExchangedValue, KeySession, with a new one-time secret each call.
    void Encrypt() noexcept;
    // KeySecret, ExchangedValue -> KeySession.
    void Decrypt() noexcept;
    // KeySecret and a 20-byte digest -> Signature ("r:s").
    void Sign(std::span<const std::uint8_t, digestSize> digest) noexcept;
    // KeyPublic, Signature and a 20-byte digest -> Valid.
    void Verify(std::span<const std::uint8_t, digestSize> digest) noexcept;
    // Valid := false; the five key texts := empty. PassPhrase and IOMode stay.
    void Clear() noexcept;
    static std::string GetVersion() { return "1.03a"; }

    TMode IOMode = TMode::Hex;
    std::string PassPhrase;
    bool Valid = false;
    std::string KeyPublic;
    std::string KeySecret;
    std::string KeySession;
    std::string ExchangedValue;
    std::string Signature;

private:
    std::string toText(const TvlPoint& value) const;
    // Throws std::invalid_argument for a text outside the mode's alphabet or too long.
    TvlPoint fromText(std::string_view text) const;
};

// The message number of a digest: f = d0 + 1, then f := f (3 d[i] + 1) + (d0 + 1) for i = 1..19.
TvlPoint messageNumber(std::span<const std::uint8_t, TEllipticCurve::digestSize> digest);

}  // namespace quillmark
