#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "io/atomic_file.h"

namespace quillmark {

// Keeps the program to one running instance per user. The first instance holds a lock on a file
// (released by the system when the process ends, however it ends) and listens on a local socket,
// both named after the application title; a later start finds the
// lock held, asks the running instance (through the socket) to restore and raise its window,
// and asks its own application to end. A later start that the desktop gave an activation token
// ($XDG_ACTIVATION_TOKEN) passes it on, and the running instance activates its window with it,
// so that a Wayland compositor focuses the window rather than announcing it "ready". When no lock
// can be taken at all (the lock path is no file, the runtime folder cannot be written), the program
// runs as the only instance, silently.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    bool restorePreviousInstance = true;
    bool quitWhenRunning = true;
    bool showMessage = false;
    QString message;

    // Does the work once, when the owning window has been built; `window` is what a later start
    // restores and raises. Returns true when another instance runs.
    bool start(QWidget* window);

    // Asks the running instance, when there is one, to restore and raise its window (its
    // restoreRequested follows), passing this start's activation token; false when none
    // answered. Takes no lock: for a start that does
    // its work and ends without becoming the instance.
    static bool restoreRunningInstance();

    // True once this instance has asked its application to end.
    bool terminationRequested() const { return terminationRequested_; }

    // The base name of the lock file and socket for an application title (per user); both live
    // in the user's runtime folder ($XDG_RUNTIME_DIR).
    static QString instanceName(const QString& title);

signals:
    void otherInstanceFound();
    // A later start asked this instance to come forward (after the window was raised).
    void restoreRequested();
    // That start passed its activation token (before the window is activated with it).
    void activationTokenReceived(const QString& token);

private:
    void restoreWindow(const QString& activationToken);
    static bool askRunningInstanceToRestore(const QString& name);

    class RequestListener;
    UniqueFd lock_;  // the lock file, locked while this instance holds it
    std::unique_ptr<RequestListener> listener_;
    QPointer<QWidget> window_;
    bool terminationRequested_ = false;
};

}  // namespace quillmark
