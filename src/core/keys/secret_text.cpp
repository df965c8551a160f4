#include "keys/secret_text.h"

#include <string.h>

namespace quillmark {

void wipeSecret(std::string& text) noexcept {
    // The whole buffer: a text that shrank may have left secret bytes beyond its size.
    ::explicit_bzero(text.data(), text.capacity());
    text.clear();
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        wipeSecret(text_);
        text_ = std::move(other.text_);
        wipeSecret(other.text_);
    }
    return *this;
}

void SecretText::append(std::string_view more) {
    if (text_.size() + more.size() > text_.capacity()) {
        std::string larger;
        larger.reserve(2 * (text_.size() + more.size()));
        larger.append(text_);
        wipeSecret(text_);
        text_ = std::move(larger);
    }
    text_.append(more);
}

}  // namespace quillmark
