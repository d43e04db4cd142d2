#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

// Drives modal windows by clicks: each time a modal window is on the screen,
// the next step runs on it. A window shown with no step left is closed and
// counted as unexpected, so a wrong run ends instead of hanging.
class PageScript {
public:
    using Step = std::function<void(QWidget& window)>;
    PageScript();
    void Then(Step step) { m_Steps.push_back(std::move(step)); }
    // The object names of the windows the steps ran on, in order.
    const QStringList& Shown() const { return m_Shown; }
    int Unexpected() const { return m_Unexpected; }
    bool Done() const { return m_Next == m_Steps.size(); }

    // Windows the steps leave to themselves (one that runs on its own until it
    // closes, a message box answered elsewhere): no step, and never closed.
    void LeaveAlone(std::function<bool(QWidget& window)> which) { m_LeaveAlone = std::move(which); }

    // Clicks a child button by object name (fails the test when absent or disabled).
    static void Click(QWidget& window, const char* name);

private:
    void Poll();
    QTimer m_Timer;
    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    QStringList m_Shown;
    int m_Unexpected = 0;
    std::function<bool(QWidget& window)> m_LeaveAlone;
};
