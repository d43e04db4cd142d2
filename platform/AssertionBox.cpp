#include "platform/AssertionBox.h"

namespace {
AssertionBox::Handler& Installed() {
    static AssertionBox::Handler handler;
    return handler;
}
} // namespace

void AssertionBox::install(Handler handler) {
    Installed() = std::move(handler);
}

bool AssertionBox::show(const QString& title, const QString& text) {
    // A copy: the handler may install another one while it runs.
    const Handler handler = Installed();
    if (!handler)
        return false;
    handler(title, text);
    return true;
}
