// Start-up of one language edition. The editions differ only in their
// language: the string table compiled into them and Qt's own texts.
#include "platform/EndSignal.h"
#include "platform/StringTable.h"
#include "shell/Avvio.h"
#include "ui/DesktopHandlers.h"
#include "ui/MessageBoxWidth.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The core shows its assertion box, tray icons and dialogs through these.
    DesktopHandlers::install();
    // Every message box wide enough for the window manager to show its title.
    MessageBoxWidth boxWidth;
    if (!StringTable::loadCompiled()) {
        std::fprintf(stderr, "The string table of the %s edition cannot be read.\n", IXA_EDITION);
        return 1;
    }
    // The end of the session (SIGTERM) ends the work in order.
    EndSignal::instance().install();
    Avvio avvio;
    avvio.setEdition(QStringLiteral(IXA_EDITION));
    // The start-up runs inside the event loop, so that the main window's load
    // can end the run with the loop's exit code.
    QTimer::singleShot(0, &app, [&avvio] {
        if (!avvio.Main())
            QCoreApplication::exit(1);
    });
    return app.exec();
}
