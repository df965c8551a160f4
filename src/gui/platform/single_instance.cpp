#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QStandardPaths>

#include "platform/local_socket.h"

namespace quillmark {
namespace {

constexpr std::string_view kRestoreRequest = "restore\n";
// Sent before the restore request by a start that the desktop gave an activation token: the
// running instance activates its window with it (Wayland's xdg-activation), which a compositor
// that prevents focus stealing honours.
constexpr std::string_view kTokenRequest = "activation-token ";
constexpr const char* kTokenVariable = "XDG_ACTIVATION_TOKEN";
// A request line longer than this is no request: the connection is dropped.
constexpr qsizetype kLongestLine = 1024;
constexpr int kConnectTimeoutMs = 2000;

QString lockDirectory() {
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty()) {
        directory = QDir::tempPath();
    }
    return directory;
}

// The lock file's and socket's path without their extensions.
QString instanceBase(const QString& title) {
    return lockDirectory() + QLatin1Char('/') + SingleInstance::instanceName(title);
}

enum class LockOutcome { Taken, HeldByAnother, Unavailable };

// Takes an exclusive lock on the file at path into lock (held while the descriptor is open).
// Unavailable when the lock file cannot be opened or locked at all (a lock path that is no file,
// a folder that cannot be written), as opposed to a lock another process holds.
LockOutcome tryLockFile(const QString& path, UniqueFd& lock) {
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd) {
        return LockOutcome::Unavailable;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? LockOutcome::HeldByAnother : LockOutcome::Unavailable;
    }
    lock = std::move(fd);
    return LockOutcome::Taken;
}

// The requests a later start sends: its activation token, when it has one, then the restore.
std::string restoreRequests() {
    std::string requests;
    const QByteArray token = qgetenv(kTokenVariable);
    if (!token.isEmpty() && !token.contains('\n') &&
        token.size() + qsizetype(kTokenRequest.size()) < kLongestLine) {
        requests.append(kTokenRequest).append(token.constData()).append("\n");
    }
    return requests.append(kRestoreRequest);
}

}  // namespace

// Listens on the instance's socket and calls `onRestore` for each restore request a later start
// sends, with the activation token sent before it on the same connection (else empty).
class SingleInstance::RequestListener : public QObject {
public:
    RequestListener(QByteArray path, UniqueFd socket,
                    std::function<void(const QString& token)> onRestore)
        : path_(std::move(path)),
          socket_(std::move(socket)),
          notifier_(socket_.get(), QSocketNotifier::Read),
          onRestore_(std::move(onRestore)) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { acceptPending(); });
    }
    ~RequestListener() override { ::unlink(path_.constData()); }
    RequestListener(const RequestListener&) = delete;
    RequestListener& operator=(const RequestListener&) = delete;

private:
    // One accepted connection, read line by line until its peer closes it.
    class Connection : public QObject {
    public:
        Connection(UniqueFd socket, RequestListener* listener)
            : QObject(listener),
              socket_(std::move(socket)),
              notifier_(socket_.get(), QSocketNotifier::Read) {
            connect(&notifier_, &QSocketNotifier::activated, this,
                    [this, listener] { readFrom(*listener); });
        }

    private:
        void readFrom(RequestListener& listener) {
            char chunk[256];
            for (;;) {
                const ssize_t count = ::recv(socket_.get(), chunk, sizeof(chunk), 0);
                if (count < 0 && errno == EINTR) {
                    continue;
                }
                if (count < 0 && errno == EAGAIN) {
                    return;
                }
                if (count <= 0) {
                    close();
                    return;
                }
                pending_.append(chunk, count);
                qsizetype end = 0;
                while ((end = pending_.indexOf('\n')) >= 0) {
                    const QByteArray line = pending_.left(end + 1);
                    pending_.remove(0, end + 1);
                    if (line == QByteArrayView(kRestoreRequest.data(), kRestoreRequest.size())) {
                        listener.onRestore_(std::exchange(token_, QString()));
                    } else if (line.startsWith(
                                   QByteArrayView(kTokenRequest.data(), kTokenRequest.size()))) {
                        token_ = QString::fromUtf8(line.sliced(kTokenRequest.size()).chopped(1));
                    }
                }
                if (pending_.size() > kLongestLine) {
                    close();
                    return;
                }
            }
        }

        void close() {
            notifier_.setEnabled(false);
            deleteLater();
        }

        UniqueFd socket_;
        QSocketNotifier notifier_;
        QByteArray pending_;
        QString token_;
    };

    void acceptPending() {
        while (UniqueFd accepted = acceptLocalConnection(socket_.get())) {
            new Connection(std::move(accepted), this);  // owned by this listener
        }
    }

    QByteArray path_;
    UniqueFd socket_;
    QSocketNotifier notifier_;
    std::function<void(const QString& token)> onRestore_;
};

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::instanceName(const QString& title) {
    return QStringLiteral("%1-%2").arg(title).arg(static_cast<qulonglong>(::getuid()));
}

bool SingleInstance::start(QWidget* window) {
    window_ = window;
    const QString title = QGuiApplication::applicationDisplayName();
    const QString base = instanceBase(title);
    const QString name = base + QStringLiteral(".socket");

    switch (tryLockFile(base + QStringLiteral(".lock"), lock_)) {
    case LockOutcome::Taken:
        // A socket left by an instance that crashed is ours to replace: we hold the lock.
        if (const QByteArray path = QFile::encodeName(name);
            UniqueFd socket = listenOnLocalSocket(path)) {
            listener_ = std::make_unique<RequestListener>(
                path, std::move(socket), [this](const QString& token) { restoreWindow(token); });
        }
        return false;
    case LockOutcome::Unavailable:
        // No lock to be had: no other instance can be found either, so this one runs alone.
        return false;
    case LockOutcome::HeldByAnother: break;
    }

    emit otherInstanceFound();
    if (restorePreviousInstance) {
        askRunningInstanceToRestore(name);
    }
    if (quitWhenRunning) {
        if (showMessage) {
            QMessageBox::information(nullptr, title, message);
        }
        terminationRequested_ = true;
        // Takes effect when the event loop runs, so start-up goes on until then.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
    return true;
}

bool SingleInstance::askRunningInstanceToRestore(const QString& name) {
    return sendToLocalSocket(QFile::encodeName(name), restoreRequests(), kConnectTimeoutMs);
}

bool SingleInstance::restoreRunningInstance() {
    return askRunningInstanceToRestore(instanceBase(QGuiApplication::applicationDisplayName()) +
                                       QStringLiteral(".socket"));
}

void SingleInstance::restoreWindow(const QString& activationToken) {
    if (!activationToken.isEmpty()) {
        emit activationTokenReceived(activationToken);
    }
    if (window_ != nullptr) {
        if (window_->isMinimized()) {
            window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
            window_->showNormal();
        } else {
            window_->show();
        }
        window_->raise();
        // Qt's Wayland shell activates with the token in this variable, and clears it.
        if (!activationToken.isEmpty()) {
            qputenv(kTokenVariable, activationToken.toUtf8());
        }
        window_->activateWindow();
        qunsetenv(kTokenVariable);
    }
    emit restoreRequested();
}

}  // namespace quillmark
