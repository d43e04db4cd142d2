/*
 * Turns raw bytes of the variable memory into numbers and display texts. CodificaValore joins two
 * bytes into a signed word and scales it, and CodificaTestoValore later turns the result into
 * text, recognising the markers by their exact value. Word and Long read unscaled integers and
 * test no size themselves, so CheckImage belongs before them.
 */
#include "liveview/LiveValueText.h"

#include "common/CTraceCode.h"
#include "common/MUtility.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/VbFormat.h"

float LiveValueText::CodificaValore(quint8 lo, quint8 hi, float factor, const QString& trace) {
    Trace(trace, lo, hi, factor);
    const qint16 raw = MakeInt(lo, hi);
    const auto value = static_cast<float>(raw);
    // Markers are tested before scaling: with factor 0.1, 32767 would become 3276.7 and pass for a
    // measurement, whereas 250 properly becomes 25.0.
    if (IsMarker(value))
        return value;
    return value * factor;
}

float LiveValueText::CodificaValore(const QByteArray& ab, int at, float factor, const QString& trace) {
    return CodificaValore(static_cast<quint8>(ab.at(at)), static_cast<quint8>(ab.at(at + 1)), factor, trace);
}

QString LiveValueText::CodificaTestoValore(float value, bool alarm, const QString& pattern,
                                           const QString& unit) {
    // Exact float comparison works because 16-bit integers have an exact float form; a marker gets
    // the default colours even when `alarm` is set.
    if (value == NotAvailable)
        return DefaultPrefix + Dashes;
    if (value == OverRange)
        return DefaultPrefix + QStringLiteral("O.R.");
    if (value == UnderRange)
        return DefaultPrefix + QStringLiteral("U.R.");
    return Prefix(alarm) + VbFormat::number(static_cast<double>(value), pattern) + unit;
}

QString LiveValueText::EnergyText(qint64 tenths) {
    return VbFormat::number(static_cast<double>(tenths) * 0.1, u"####0.0");
}

qint16 LiveValueText::Word(const QByteArray& ab, int at) {
    return MakeInt(static_cast<quint8>(ab.at(at)), static_cast<quint8>(ab.at(at + 1)));
}

qint32 LiveValueText::Long(const QByteArray& ab, int at) {
    // Bytes 01 00 02 00 give the words 1 and 2, hence 2 * 65536 + 1 = 131073.
    return MakeLong(Word(ab, at), Word(ab, at + 2));
}

bool LiveValueText::Tracing() {
    return g_Trace && g_Trace->BugTracing();
}

void LiveValueText::TraceLine(const QString& line) {
    // Uses g_Trace without a null test, which Trace has already made through Tracing.
    g_Trace->BugMessage(line);
}

void LiveValueText::CheckImage(const QByteArray& ab, const char* source) {
    if (ab.size() < ImageBytes)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, QString::fromLatin1(source),
                           QStringLiteral("Variable memory of %1 bytes").arg(ab.size()));
}
