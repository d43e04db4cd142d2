#include "platform/DialingPropertiesBox.h"

namespace {
DialingPropertiesBox::Handler& Installed() {
    static DialingPropertiesBox::Handler handler;
    return handler;
}
} // namespace

void DialingPropertiesBox::install(Handler handler) {
    Installed() = std::move(handler);
}

bool DialingPropertiesBox::show(QObject* owner, const QString& currentLocation, const QString& number) {
    // A copy: the dialog runs window messages, which may install another one.
    const Handler handler = Installed();
    if (!handler)
        return false;
    handler(owner, currentLocation, number);
    return true;
}
