// The setup launcher: asks the installation language and starts the
// installer of that language from the media it lies on.
#include "setuplauncher/LaunchSetupDialog.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LaunchSetupDialog dialog(QCoreApplication::applicationDirPath());
    dialog.exec();
    return 0;
}
