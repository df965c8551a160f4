#pragma once

#include <string_view>

#include <QByteArray>

#include "io/atomic_file.h"

namespace quillmark {

// A non-blocking stream socket listening at `path` (a local socket file), which it replaces;
// only the user may connect. Invalid when the socket cannot be made.
UniqueFd listenOnLocalSocket(const QByteArray& path);

// Accepts one pending connection of a listening socket, non-blocking; invalid when none waits.
UniqueFd acceptLocalConnection(int listening);

// Connects to the local socket at `path` and writes `data`, waiting at most `timeoutMs` for
// each step. Returns true once all of it was written.
bool sendToLocalSocket(const QByteArray& path, std::string_view data, int timeoutMs);

}  // namespace quillmark
