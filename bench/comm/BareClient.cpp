/*
 * Sets a terminal device to raw mode at one speed, then trades a request for a reply of known
 * length over the descriptor that a successful open leaves behind.
 */
#include "bench/comm/BareClient.h"

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
speed_t SpeedOf(int baud) {
    switch (baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 115200:
        return B115200;
    default:
        // Marks an unlisted speed, which open refuses before changing the port's settings.
        return B0;
    }
}
} // namespace

bool BareClient::open(const std::string& path, int baud) {
    const speed_t speed = SpeedOf(baud);
    m_Fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios tio{};
    if (m_Fd < 0 || speed == B0 || tcgetattr(m_Fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    cfsetspeed(&tio, speed);
    return tcsetattr(m_Fd, TCSANOW, &tio) == 0;
}

BareClient::~BareClient() {
    if (m_Fd >= 0)
        close(m_Fd);
}

std::vector<uint8_t> BareClient::exchange(const std::vector<uint8_t>& request, size_t replyBytes,
                                          std::chrono::milliseconds wait) {
    std::vector<uint8_t> reply;
    if (write(m_Fd, request.data(), request.size()) != ssize_t(request.size()))
        return reply;
    // Fixed once, so a reply in pieces cannot stretch the wait: 1500 ms into 2000, poll gets at
    // most 500.
    const auto until = std::chrono::steady_clock::now() + wait;
    while (reply.size() < replyBytes) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd fd{m_Fd, POLLIN, 0};
        // The count is tested first because a negative timeout makes poll wait forever.
        if (left.count() <= 0 || poll(&fd, 1, int(left.count())) <= 0)
            break;
        uint8_t buffer[512];
        // With 5 of 8 bytes in, this asks for 3, so surplus bytes stay queued.
        const ssize_t n = read(m_Fd, buffer, std::min(sizeof buffer, replyBytes - reply.size()));
        if (n > 0)
            reply.insert(reply.end(), buffer, buffer + n);
    }
    return reply;
}
