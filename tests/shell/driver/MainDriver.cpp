// Child process of the main window's tests: the main window of a program
// folder on its own, as the start-up runs it, with every message box
// accepted (and written to standard error) as soon as it shows.
//
//     MainDriver <program folder>
//
// Exit code: what the program's event loop returned; 9 usage.
#include "common/Global.h"
#include "platform/DbConnection.h"
#include "platform/ProgramInfo.h"
#include "platform/StringTable.h"
#include "shell/FMain.h"
#include "shell/InitTrace.h"
#include "tests/support/MessageBoxCloser.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || !StringTable::loadCompiled())
        return 9;
    ProgramInfo::setProgramFolder(args.at(1));
    InitTrace(QStringLiteral("MainDriver"), QString());
    DbConnection archive;
    g_Connection = &archive;
    CloseMessageBoxesWhenShown();
    FMain window;
    window.show();
    const int code = app.exec();
    g_Connection = nullptr;
    return code;
}
