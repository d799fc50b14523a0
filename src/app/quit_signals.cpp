#include "app/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>

#include "core/intermediates.h"
#include "platform/toolbox/toolbox.h"

namespace {

// The pipe's two ends; one set of handlers per process.
int g_pipe[2] = {-1, -1};

void OnSignal(int)
{
    const int saved = errno;
    // A wait that would keep the loop from seeing the request ends now.
    StopWaitingForTheKey();
    const char byte = 1;
    // A full pipe already holds the request.
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals()
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [] {
        char buffer[64];
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) { }
        toolbox::QuitApplicationEventLoop();
    });
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &old_term_);
    sigaction(SIGINT, &action, &old_int_);
    installed_ = true;
}

QuitSignals::~QuitSignals()
{
    if (!installed_)
        return;
    sigaction(SIGTERM, &old_term_, nullptr);
    sigaction(SIGINT, &old_int_, nullptr);
    notifier_.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}
