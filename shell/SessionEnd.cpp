#include "shell/SessionEnd.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "download/FCommDownloadData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {
constexpr int SweepMs = 20;
} // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    m_Timer.setInterval(SweepMs);
    connect(&m_Timer, &QTimer::timeout, this, &SessionEnd::Sweep);
}

void SessionEnd::Start() {
    if (m_Timer.isActive())
        return;
    m_Told.clear();
    m_Timer.start();
    Sweep();
}

// Each close returns to the window's own modal run, so one window a sweep:
// the next is looked at from the event loop of the one under it.
void SessionEnd::Sweep() {
    QWidget* top = QApplication::activeModalWidget();
    if (!top) {
        m_Timer.stop();
        emit Closed();
        return;
    }
    for (const QPointer<QWidget>& told : m_Told)
        if (told == top)
            return;
    m_Told.append(top);
    CloseWindow(*top);
}

void SessionEnd::CloseWindow(QWidget& window) {
    g_Trace->BugMessage(QStringLiteral("Fine della sessione: chiusura di ") +
                        QLatin1String(window.metaObject()->className()));
    if (auto* download = qobject_cast<FCommDownloadData*>(&window)) {
        download->CancelToResume();
        download->close();
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        // A box that came up meanwhile: its Cancel or No, else its only button.
        QAbstractButton* answer = box->escapeButton();
        if (!answer && box->buttons().size() == 1)
            answer = box->buttons().first();
        if (answer) {
            answer->click();
            return;
        }
    }
    window.close();
}
