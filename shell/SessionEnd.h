#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The end of the desktop session while the program works: every window open
// over the main window is closed the way its Cancel or Close does, the
// innermost first, without a question (a download is cancelled and kept for
// a resume). Each window's own cancel keeps nothing half-written; the main
// window ends the program once the last one has returned.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);

    // Starts closing; again while it runs changes nothing.
    void Start();
    bool Active() const { return m_Timer.isActive(); }

signals:
    // No window is open any more.
    void Closed();

private:
    void Sweep();
    void CloseWindow(QWidget& window);

    QTimer m_Timer;
    // Windows already told to close, which may take a while to go (a run
    // ends first).
    QList<QPointer<QWidget>> m_Told;
};
