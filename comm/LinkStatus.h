#pragma once

#include <QtGlobal>

// The status of the last exchange of a link, of the client over it and of
// the detection: what CDialLink::Error and IConnect::CommunicationStatus
// return. The values are those numbers.
namespace LinkStatus {
enum Code : qint32 {
    Ok = 0,
    LineError = 1,
    TimeOut = 2,
    Cancelled = 3, // the client's link is closed and stays unusable
    CrcError = 4,
    FrameError = 5, // a reply that does not answer the request, or a refusal of the device
    TelephoneLineError = 6,
};
} // namespace LinkStatus
