// SIGTERM and SIGINT end the application's event loop as the quit command
// does, but without its question: the settings are still saved on the way
// out. The signal handler only writes a byte into a pipe, which the event
// loop reads, and ends a wait for another process's lock that would keep
// the loop from reading it.
#pragma once

#include <csignal>
#include <memory>

class QSocketNotifier;

class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool IsInstalled() const { return installed_; }

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction old_term_ { };
    struct sigaction old_int_ { };
    bool installed_ = false;
};
