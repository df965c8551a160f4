/*
 * Keeps one running instance per user and application display name. The first instance takes an
 * exclusive flock on a lock file in the runtime directory, or the temp directory as a fallback,
 * and listens on a local socket beside it. A later instance fails to take the lock and asks the
 * first, over that socket, to bring its window back. Depending on its flags it may then show
 * MessageText and quit. The server exists only after loaded(), which also records the window that
 * restore requests act on.
 */
#include "vr_run_once.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quillmark {
namespace {

constexpr char kRestoreRequest[] = "restore\n";
constexpr int kConnectTimeoutMs = 2000;

QString lockDirectory()
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty()) {
        directory = QDir::tempPath();
    }
    return directory;
}

}  // namespace

// An exclusive lock on a file, held while the object lives.
class TVrRunOnce::FileLock {
public:
    static std::unique_ptr<FileLock> tryAcquire(const QString& path)
    {
        // O_CLOEXEC keeps child processes from inheriting the descriptor, and with it the lock;
        // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<FileLock>(fd);
    }
    explicit FileLock(int fd) : fd_(fd) {}
    // Closing the descriptor releases the flock, so the lock lasts exactly as long as this object.
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

TVrRunOnce::TVrRunOnce(QObject* parent) : QObject(parent) {}

TVrRunOnce::~TVrRunOnce() = default;

QString TVrRunOnce::instanceName(const QString& title)
{
    // The user id keeps different users' instances apart: a display name "Viewer" for uid 1000
    // gives "Viewer-1000".
    return QStringLiteral("%1-%2").arg(title).arg(static_cast<qulonglong>(::getuid()));
}

bool TVrRunOnce::loaded(QWidget* window)
{
    window_ = window;
    const QString title = QGuiApplication::applicationDisplayName();
    const QString base = lockDirectory() + QLatin1Char('/') + instanceName(title);
    const QString name = base + QStringLiteral(".socket");

    // A lock that cannot be taken at all counts as another instance.
    lock_ = FileLock::tryAcquire(base + QStringLiteral(".lock"));
    if (lock_) {
        // A socket left by an instance that crashed is ours to replace: we hold the lock.
        QLocalServer::removeServer(name);
        server_ = std::make_unique<QLocalServer>();
        // Only the same user may connect to the socket.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = server_->nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    // readLine() keeps the newline, hence the "\n" in the request; a line that
                    // arrives in pieces waits for a later readyRead.
                    if (socket->canReadLine() && socket->readLine() == kRestoreRequest) {
                        restoreWindow();
                    }
                });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_->listen(name);
        // false means this is the first instance, and start-up goes on normally.
        return false;
    }

    lock_.reset();
    emit OnExists();
    if (RestorePrevInst) {
        askRunningInstanceToRestore(name);
    }
    if (Terminate) {
        if (ShowMessage) {
            QMessageBox::information(nullptr, title, MessageText);
        }
        terminationRequested_ = true;
        // Takes effect when the event loop runs, so start-up goes on until then.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
    return true;
}

bool TVrRunOnce::askRunningInstanceToRestore(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // Gives false when no instance answers within two seconds.
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    socket.write(kRestoreRequest);
    const bool written = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return written;
}

void TVrRunOnce::restoreWindow()
{
    if (window_ != nullptr) {
        if (window_->isMinimized()) {
            // Clears only the minimized bit, keeping any other state bits, then shows the window
            // normally.
            window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
            window_->showNormal();
        } else {
            window_->show();
        }
        window_->raise();
        window_->activateWindow();
    }
    // Emitted even when no window was recorded.
    emit restoreRequested();
}

}  // namespace quillmark
