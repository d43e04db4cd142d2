#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The least a client can do on the line: plain POSIX on the pseudo-terminal,
// raw 8N1 at one speed, a request written in one go and its reply read until
// all of its bytes are there. It shows what the line and the simulator cost
// by themselves, beside the program's client.
class BareClient {
public:
    // False when the port does not open or does not take the speed.
    bool open(const std::string& path, int baud);
    ~BareClient();

    // Writes `request` and reads `replyBytes` back; fewer when the wait ends first.
    std::vector<uint8_t> exchange(const std::vector<uint8_t>& request, size_t replyBytes,
                                  std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

private:
    int m_Fd = -1;
};
