#include "vr_run_once.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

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

TVrRunOnce::TVrRunOnce(QObject* parent) : QObject(parent) {}

TVrRunOnce::~TVrRunOnce() = default;

QString TVrRunOnce::instanceName(const QString& title)
{
    return QStringLiteral("%1-%2").arg(title).arg(static_cast<qulonglong>(::getuid()));
}

bool TVrRunOnce::loaded(QWidget* window)
{
    window_ = window;
    const QString title = QGuiApplication::applicationDisplayName();
    const QString base = lockDirectory() + QLatin1Char('/') + instanceName(title);
    const QString name = base + QStringLiteral(".socket");

    lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0);  // only a lock whose process is gone is stale
    if (lock_->tryLock(0)) {
        // A socket left by an instance that crashed is ours to replace: we hold the lock.
        QLocalServer::removeServer(name);
        server_ = std::make_unique<QLocalServer>();
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = server_->nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    if (socket->canReadLine() && socket->readLine() == kRestoreRequest) {
                        restoreWindow();
                    }
                });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_->listen(name);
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
            window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
            window_->showNormal();
        } else {
            window_->show();
        }
        window_->raise();
        window_->activateWindow();
    }
    emit restoreRequested();
}

}  // namespace quillmark
