#pragma once

namespace quillmark::cli {

// The exit status of quillmark-cli.
enum ExitCode : int {
    kSuccess = 0,
    kUsageError = 2,   // bad arguments, or no way to get the password
    kNoMessage = 3,    // the picture carries no message
    kBadPassword = 4,  // wrong password
    kIoError = 5,      // a file cannot be read or written
    kNotAJpeg = 6,     // not a JPEG picture, or one that cannot carry a comment
    kRefused = 7,      // input refused: message too long or not storable, password too short...
    kCancelled = 8,    // the password prompt was closed without an answer (Ctrl-D)
};

}  // namespace quillmark::cli
