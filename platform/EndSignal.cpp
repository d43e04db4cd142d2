/*
 * Turns SIGTERM into a Qt signal through a socket pair: the handler writes a byte to one end, and
 * a notifier on the other wakes the event loop, which emits EndRequested outside signal context.
 */
#include "platform/EndSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The handler only writes a byte; the event loop reads it.
int g_Pair[2] = {-1, -1};

void OnSignal(int) {
    // write may change errno under the code that the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_Pair[0], &byte, 1);
    errno = saved;
}
} // namespace

EndSignal& EndSignal::instance() {
    static EndSignal* signal = new EndSignal;
    return *signal;
}

bool EndSignal::install() {
    if (m_Notifier)
        return true;
    // Made before the handler that writes to it. Non-blocking, so a full buffer cannot stall the
    // handler and the drain loop stops once empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_Pair) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0) {
        ::close(g_Pair[0]);
        ::close(g_Pair[1]);
        g_Pair[0] = g_Pair[1] = -1;
        return false;
    }
    m_Notifier = new QSocketNotifier(g_Pair[1], QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &EndSignal::Readable);
    return true;
}

// Several signals that arrive before this runs are drained together and give one emission.
void EndSignal::Readable() {
    char bytes[16];
    while (::read(g_Pair[1], bytes, sizeof bytes) > 0) {
    }
    emit EndRequested();
}
