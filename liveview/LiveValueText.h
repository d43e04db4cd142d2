#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The raw-value rules every decoder of the variable memory shares: the three
// markers a 16-bit measurement may carry, the not-available energy, the two
// colour heads of the display texts, and the text of a value.
class LiveValueText {
public:
    // 7FFFh, 7FFEh, 7FFDh kept as the numbers themselves, never scaled.
    static constexpr float NotAvailable = 32767.0f;
    static constexpr float OverRange = 32766.0f;
    static constexpr float UnderRange = 32765.0f;
    // A 32-bit energy nobody reported.
    static constexpr qint32 EnergyNotAvailable = 0x7FFF7FFF;
    // An input, output or string-control state nobody reported.
    static constexpr qint16 StateNotAvailable = 32767;

    // The control's own colours, and white on red.
    static inline const QString DefaultPrefix = QStringLiteral("#B999000000C999000000#");
    static inline const QString AlarmPrefix = QStringLiteral("#B255000000C255255255#");
    static inline const QString Dashes = QStringLiteral("-------");

    static bool IsMarker(float value) {
        return value == NotAvailable || value == OverRange || value == UnderRange;
    }
    static const QString& Prefix(bool alarm) { return alarm ? AlarmPrefix : DefaultPrefix; }

    // The signed word of two bytes; a marker as it stands, any other value
    // times `factor` in single precision. `trace` holds |1 |2 |3 for the
    // bytes and the factor.
    static float CodificaValore(quint8 lo, quint8 hi, float factor, const QString& trace);
    // The same for the word at byte `at` of a memory image.
    static float CodificaValore(const QByteArray& ab, int at, float factor, const QString& trace);
    // The marker's text, or the head (alarm or default), the value in
    // `pattern` and `unit`. The unit never follows a marker.
    static QString CodificaTestoValore(float value, bool alarm, const QString& pattern,
                                       const QString& unit = QString());
    // Tenths of kWh as kWh with one decimal ("####0.0").
    static QString EnergyText(qint64 tenths);

    // Bytes of a group's variable memory: 16 blocks of 8 words, block 0 the
    // master, block k the module at bus position k.
    static constexpr int ImageBytes = 256;
    static constexpr int BlockBytes = 16;

    // Word and 32-bit value of a memory image at a byte offset (low byte
    // first, low word first). The caller keeps the offset inside the image.
    static qint16 Word(const QByteArray& ab, int at);
    // A variable memory shorter than its 256 bytes raises ProgramError 9.
    static void CheckImage(const QByteArray& ab, const char* source);
    static qint32 Long(const QByteArray& ab, int at);
    // One trace line, formatted only when tracing is on.
    template <typename... Args> static void Trace(const QString& text, const Args&... args);

private:
    static bool Tracing();
    static void TraceLine(const QString& line);
};

#include "common/Global.h"

template <typename... Args> void LiveValueText::Trace(const QString& text, const Args&... args) {
    if (Tracing())
        TraceLine(FormatString(text, args...));
}
