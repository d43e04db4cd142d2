#pragma once

#include <QString>

// The control library's trace: a warning of the "ixa.displaycontrols"
// category, which the host's message handler records. Used where a control
// refuses a host's value instead of raising an error into the host's slot.
void CtrlTrace(const QString& text);
