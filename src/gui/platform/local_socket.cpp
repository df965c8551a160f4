/*
 * Wraps Unix-domain stream sockets: a listener, its accepted connections, and a one-shot sender.
 * Each builds its address with socketAddress, which zero-fills it and rejects paths too long to
 * keep a terminating zero byte. All sockets are close-on-exec; the listener and accepted ones are
 * also non-blocking.
 */
#include "platform/local_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillmark {
namespace {

constexpr int kBacklog = 8;

// The address of a socket file; false when the path does not fit.
bool socketAddress(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // Using >= keeps the last byte of sun_path zero, so the path stays terminated.
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

}  // namespace

UniqueFd listenOnLocalSocket(const QByteArray& path) {
    sockaddr_un address;
    if (!socketAddress(path, address)) {
        return {};
    }
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!static_cast<bool>(socket)) {
        return {};
    }
    ::unlink(address.sun_path);
    // The unlink above clears a leftover socket file, on which bind would fail; the file is
    // limited to the owner before listen accepts connections.
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 ||
        ::listen(socket.get(), kBacklog) != 0) {
        return {};
    }
    return socket;
}

UniqueFd acceptLocalConnection(int listening) {
    int fd = -1;
    do {
        fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return UniqueFd(fd);
}

bool sendToLocalSocket(const QByteArray& path, std::string_view data, int timeoutMs) {
    sockaddr_un address;
    if (!socketAddress(path, address)) {
        return false;
    }
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!static_cast<bool>(socket)) {
        return false;
    }
    // Bounds the wait of connect (a full backlog) and of send alike.
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    // A timeoutMs of 2500 becomes 2 seconds and 500000 microseconds.
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit)) != 0) {
        return false;
    }
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) !=
        0) {
        return false;
    }
    while (!data.empty()) {
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE ending the
        // process.
        const ssize_t written = ::send(socket.get(), data.data(), data.size(), MSG_NOSIGNAL);
        if (written > 0) {
            data.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace quillmark
