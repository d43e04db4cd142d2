#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QMessageBox;

// Answers every message box as soon as it shows: Yes (or OK) when `yes`,
// else No (or OK). Keeps "<title>|<text>" of each box it answered.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(bool yes);
    QStringList seen;
    bool yes;
    // Called with each box just before it is answered (to take its picture).
    std::function<void(QMessageBox&)> beforeAnswer;

private:
    QTimer m_Timer;
};
