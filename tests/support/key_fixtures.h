#pragma once

// Test helpers for key pairs and public key files in scratch data folders.

#include <filesystem>
#include <string>

#include "keys/data_folder.h"
#include "keys/key_pair.h"
#include "keys/key_text.h"
#include "keys/public_key_file.h"

namespace quillmark::testing {

inline NewKeyPair newKeyPair(std::string name, std::string email, std::string password) {
    return NewKeyPair{std::move(name), std::move(email), SecretText(std::move(password)),
                      CreationStamp{"13/12/2026", "04:21:45"}};
}

// Creates the key pair of a data folder, replacing any, and returns its public key.
inline PublicKeyEntry createKeyPair(const KeyFiles& files, std::string name, std::string email,
                                    std::string password) {
    return createKeyPair(newKeyPair(std::move(name), std::move(email), std::move(password)), files,
                         ExistingKeyPair::Replace)
        .publicKey;
}

}  // namespace quillmark::testing
