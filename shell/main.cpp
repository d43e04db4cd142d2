// Start-up of one language edition. The editions differ only in the string
// table compiled into them.
#include "common/Global.h"
#include "platform/StringTable.h"
#include "shell/InitTrace.h"
#include "ui/DesktopHandlers.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The core shows its assertion box, tray icons and dialogs through these.
    DesktopHandlers::install();
    if (!StringTable::loadCompiled()) {
        std::fprintf(stderr, "The string table of the %s edition cannot be read.\n", IXA_EDITION);
        return 1;
    }
    InitTrace(LoadResString(301) + u' ' + LoadResString(303));
    return 0;
}
