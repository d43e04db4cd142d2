#pragma once

// A fault injected into a port or a group, for its next requests.
struct Fault {
    enum class Kind {
        NoAnswer,       // the request is not heard: nothing is done, nothing sent
        BadCrc,         // the reply goes out with a CRC that does not match
        ShortFrame,     // the reply is cut: `value` bytes are left off (at least 1)
        Exception,      // an exception reply with code `value` instead of the answer
        Slow,           // the reply leaves `value` milliseconds late
        DroppedCall,    // the modem loses the call (on a wired line: no answer)
        Altered,        // byte `value` of the reply goes out inverted, under a matching CRC
        DropAfterReply, // the reply goes out, then the modem loses the call: its
                        // NO CARRIER follows in the same write (on a wired line:
                        // the reply only)
    };
    static constexpr int UntilCleared = -1;

    Kind kind = Kind::NoAnswer;
    int count = 1; // requests it spoils, or UntilCleared
    int value = 0;

    static Fault noAnswer(int count = 1) { return {Kind::NoAnswer, count, 0}; }
    static Fault badCrc(int count = 1) { return {Kind::BadCrc, count, 0}; }
    static Fault shortFrame(int cut = 1, int count = 1) { return {Kind::ShortFrame, count, cut}; }
    static Fault exception(int code, int count = 1) { return {Kind::Exception, count, code}; }
    static Fault slow(int delayMs, int count = 1) { return {Kind::Slow, count, delayMs}; }
    static Fault droppedCall(int count = 1) { return {Kind::DroppedCall, count, 0}; }
    static Fault altered(int byte, int count = 1) { return {Kind::Altered, count, byte}; }
    static Fault dropAfterReply(int count = 1) { return {Kind::DropAfterReply, count, 0}; }
};
