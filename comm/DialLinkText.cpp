/*
 * Supplies the wording of the link's trace lines. The name lookups check their code against the
 * list and fall back to one common word, so an unexpected code from the control can still be
 * traced. The remaining methods return fixed sentences, which DialLinkTransaction writes where it
 * refuses, skips or repeats a send.
 */
#include "comm/DialLinkText.h"

#include <QStringList>

namespace {
const QString Unknown = QStringLiteral("Sconosciuto");

// The position in the list is the state's code, counted from 0, so an entry put in the middle
// would rename those after it.
const QStringList TapiStates = {
    QStringLiteral("lcsDialtone"), QStringLiteral("lcsDialing"),        QStringLiteral("lcsProceeding"),
    QStringLiteral("lcsRingback"), QStringLiteral("lcsTapiInizialize"),
};

// Reasons count from 1.
const QStringList DisconnectReasons = {
    QStringLiteral("dcUnknown"),      QStringLiteral("dcReject"),      QStringLiteral("dcPickup"),
    QStringLiteral("dcForwared"),     QStringLiteral("dcBusy"),        QStringLiteral("dcNoAnswer"),
    QStringLiteral("dcBadAddress"),   QStringLiteral("dcUnreachable"), QStringLiteral("dcCongestion"),
    QStringLiteral("dcIncompatible"), QStringLiteral("dcUnavail"),     QStringLiteral("dcNoDialtone"),
};
} // namespace

QString DialLinkText::Hex(qint32 value) {
    // The unsigned cast makes a negative value show its bit pattern: -1 gives FFFFFFFF. No leading
    // zeros are added.
    return QString::number(static_cast<quint32>(value), 16).toUpper();
}

QString DialLinkText::TapiStateName(qint32 status) {
    return status >= 0 && status < TapiStates.size() ? TapiStates.at(status) : Unknown;
}

QString DialLinkText::DisconnectName(qint32 reason) {
    // Reason 5 reads entry 4, "dcBusy"; reason 0 has no entry and must not reach the subtraction.
    return reason >= 1 && reason <= DisconnectReasons.size() ? DisconnectReasons.at(reason - 1) : Unknown;
}

QString DialLinkText::Refused() {
    return QStringLiteral("Richiesta rifiutata: un'altra operazione sul collegamento è in corso.");
}

QString DialLinkText::ClosedDuringTransaction() {
    return QStringLiteral("Collegamento chiuso durante una transazione: transazione terminata.");
}

QString DialLinkText::IdleLineError() {
    return QStringLiteral("Errore di linea senza transazione in corso: nessun reinvio.");
}

QString DialLinkText::IdleCallDropped() {
    return QStringLiteral("Linea telefonica caduta senza transazione in corso: ricomposizione al prossimo "
                          "invio.");
}

QString DialLinkText::CallDroppedAfterReply() {
    return QStringLiteral(
        "Linea telefonica caduta dopo una risposta completa: nessun reinvio, ricomposizione "
        "al prossimo invio.");
}

// Used when the call ends during a close while a frame still awaits its reply. Unlike the case
// above, that frame is queued again.
QString DialLinkText::ReplyLostWithCall() {
    return QStringLiteral("Linea telefonica caduta durante l'attesa della risposta: nuovo invio.");
}
