/*
 * Writes each text as one unquoted warning to a logging category private to this unit.
 */
#include "displaycontrols/CtrlTrace.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(DisplayControls, "ixa.displaycontrols")
}

void CtrlTrace(const QString& text) {
    qCWarning(DisplayControls).noquote() << text;
}
