/*
 * Feeds LoggedValue::Read pairs of bytes from a table, with a scaler that divides by ten, and
 * compares the QVariant it returns with the expected text or number.
 */
#include "download/LoggedValue.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct LoggedCase {
    quint8 low;
    quint8 high;
    QVariant expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoggedCase. The int casts print numbers where a quint8 would stream as a character.
void PrintTo(const LoggedCase& c, std::ostream* out) {
    *out << "bytes " << int(c.low) << ", " << int(c.high);
}

class LoggedValueRead : public ::testing::TestWithParam<LoggedCase> {};

} // namespace

// The three highest values read as their texts; the one below them and the
// negative ones are measures, the low byte first.
TEST_P(LoggedValueRead, SentinelsAsTextsOtherValuesScaled) {
    const LoggedCase& c = GetParam();
    const QVariant value = LoggedValue::Read(c.low, c.high, [](qint16 v) { return double(v) / 10.0; });
    EXPECT_EQ(value, c.expected);
}

// Bytes 0x01, 0x02 form 0x0201, which is 513, hence 51.3; 0xFF, 0xFF form -1, hence -0.1.
INSTANTIATE_TEST_SUITE_P(Cases, LoggedValueRead,
                         ::testing::Values(LoggedCase{0xFF, 0x7F, QStringLiteral("Not available")},
                                           LoggedCase{0xFE, 0x7F, QStringLiteral("Over range")},
                                           LoggedCase{0xFD, 0x7F, QStringLiteral("Under range")},
                                           LoggedCase{0xFC, 0x7F, 3276.4},
                                           LoggedCase{0x01, 0x02, 51.3},
                                           LoggedCase{0xFF, 0xFF, -0.1},
                                           LoggedCase{0x00, 0x80, -3276.8}));
