#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// Overwrites the text's characters with zeros, then empties it.
void wipeSecret(std::string& text) noexcept;

// A secret text (a password, a pass phrase) wiped when it is dropped. Movable, not copyable, so
// the secret lives in one place.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string text) : text_(std::move(text)) {}
    SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) {
        wipeSecret(other.text_);
    }
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText() { wipeSecret(text_); }

    std::string_view view() const { return text_; }
    // Grows without leaving a copy of the secret in a freed buffer.
    void append(std::string_view more);

private:
    std::string text_;
};

}  // namespace quillmark
