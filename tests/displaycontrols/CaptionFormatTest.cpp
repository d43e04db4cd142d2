/*
 * Feeds captions with a formatting head between two # signs to ApplyCaptionFormat and compares
 * three results: the text left over, the calls made on the target and whether a type mismatch was
 * raised. A recording target stands in for a real label, so the order of the calls can be checked
 * as well as their values.
 */
#include "displaycontrols/CaptionFormatTarget.h"
#include "displaycontrols/GlobalIXACtrl.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The two defaults differ, so the log shows which of them a colour group fell back to.
constexpr quint32 DefaultFore = 0x00112233;
constexpr quint32 DefaultBack = 0x00445566;

// Records what the head changes, in the order it changes it.
class RecordingLabel : public CaptionFormatTarget {
public:
    // Each entry is the attribute's letter in the head followed by the value received, so F10
    // means a font size of 10.
    void setFontSize(float points) override { log << QStringLiteral("F%1").arg(points); }
    void setFontBold(bool bold) override { log << QStringLiteral("S%1").arg(bold ? 1 : 0); }
    void setAlignment(qint16 alignment) override { log << QStringLiteral("A%1").arg(alignment); }
    void setForeColor(quint32 ole) override { log << QStringLiteral("C%1").arg(ole); }
    void setBackColor(quint32 ole) override { log << QStringLiteral("B%1").arg(ole); }
    QStringList log;
};

struct Case {
    const char* text;
    const char* shown;     // the text left after the head
    QStringList changes;   // what the label received, in order
    // When set, a ProgramError is expected and the text must keep its head.
    bool fails = false;
};

TEST(CaptionFormatTest, HeadsSetTheirAttributesAndAreCutOff) {
    const QString fore = QString::number(DefaultFore);
    const QString back = QString::number(DefaultBack);
    // Attributes are applied in the order F, S, A, C, B, wherever they stand in the head. Colour
    // groups are red, green and blue with three digits each, red in the lowest byte. A part above
    // 255 is held at 255, so 000999000 gives 255 * 256 = 65280, but a leading 999 selects the
    // default colour.
    const Case cases[] = {
        {"#", "#", {}},
        {"#Hello", "#Hello", {}},
        {"##Hello", "Hello", {}},
        {"#XYZ#Hello", "Hello", {}},
        {"#f10s1#Hello", "Hello", {}},
        {"Plain", "Plain", {}},
        {"#S0#x", "x", {"S0"}},
        {"#S#x", "x", {"S0"}},
        {"#S1#x", "x", {"S1"}},
        {"#A3#x", "x", {}},
        {"#A1#x", "x", {"A1"}},
        {"#C999abcdef#x", "x", {"C" + fore}},
        {"#C000999000#x", "x", {"C65280"}},
        {"#F10F12#x", "x", {"F10"}},
        {"#C255000000F12#x", "x", {"F12", "C255"}},
        {"#B255000000C255255255#12.5", "12.5", {"C16777215", "B255"}},
        {"#B999000000C999000000#12.5", "12.5", {"C" + fore, "B" + back}},
        {"#F10S1A2C000000255B999000000#Total", "Total", {"F10", "S1", "A2", "C16711680", "B" + back}},
        // A group that is no number stops at its step; the steps before it stay.
        {"#S1F1x#x", "#S1F1x#x", {}, true},
        {"#F1x#x", "#F1x#x", {}, true},
        {"#C12#x", "#C12#x", {}, true},
        {"#S1C0000#x", "#S1C0000#x", {"S1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingLabel label;
        QString text = QString::fromUtf8(c.text);
        bool failed = false;
        try {
            // The text is changed in place: on success the head is cut off it.
            ApplyCaptionFormat(label, text, DefaultFore, DefaultBack);
        } catch (const ProgramError& error) {
            failed = true;
            EXPECT_EQ(error.number(), ErrorNumber::TypeMismatch);
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(text, QString::fromUtf8(c.shown));
        EXPECT_EQ(label.log, c.changes) << label.log.join(',').toStdString();
    }
}

} // namespace
