/*
 * Starts a 20 ms timer that accepts the active modal QMessageBox. The timer belongs to qApp, so
 * the QApplication must exist before the call.
 */
#include "tests/support/MessageBoxCloser.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

void CloseMessageBoxesWhenShown() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "box[%s|%s]\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
            box->accept();
        }
    });
    timer->start(20);
}
