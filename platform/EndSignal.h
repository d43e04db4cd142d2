#pragma once

#include <QObject>

class QSocketNotifier;

// The signal a Linux session ends its programs with (SIGTERM: at log-out,
// when the session's processes are stopped, and at shut-down) turned into a
// Qt signal, so that the program ends its work in order instead of dying
// in the middle of a write.
class EndSignal : public QObject {
    Q_OBJECT
public:
    static EndSignal& instance();
    // Catches SIGTERM from now on, for the whole process; false when it
    // cannot (the default action stays). A second call changes nothing.
    bool install();
    bool installed() const { return m_Notifier != nullptr; }

signals:
    void EndRequested();

private:
    EndSignal() = default;
    void Readable();

    QSocketNotifier* m_Notifier = nullptr;
};
