#pragma once

// What the tests of the download settings and their pages share: a schedule
// clock fixed for one test, answers to message boxes that come up inside a
// click, the page's controls by name, choosing in a list as the user does,
// and saving a page's picture.
#include "download/ScheduleClock.h"
#include "tests/support/WidgetTestTools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace SettingsPages {

// The schedule clock stands at `moment` while the object lives.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment) { ScheduleClock::Fix(moment); }
    ~FixedClock() { ScheduleClock::Fix(QDateTime()); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

// Answers every message box as soon as it shows, with the next answer given
// (OK when none is left), and keeps "<icon>|<text>" of each. Its own timer
// fires inside the modal loop that a click on a page starts.
class BoxAnswers {
public:
    explicit BoxAnswers(std::deque<QMessageBox::StandardButton> answers = {})
        : m_Answers(std::move(answers)) {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start();
    }
    const QStringList& Shown() const { return m_Shown; }

    static QString IconName(QMessageBox::Icon icon) {
        switch (icon) {
        case QMessageBox::Information:
            return QStringLiteral("information");
        case QMessageBox::Question:
            return QStringLiteral("question");
        case QMessageBox::Warning:
            return QStringLiteral("warning");
        case QMessageBox::Critical:
            return QStringLiteral("critical");
        default:
            return QStringLiteral("none");
        }
    }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        m_Shown << IconName(box->icon()) + u'|' + box->text();
        QMessageBox::StandardButton answer = QMessageBox::Ok;
        if (!m_Answers.empty()) {
            answer = m_Answers.front();
            m_Answers.pop_front();
        }
        QAbstractButton* button = box->button(answer);
        if (!button) {
            ADD_FAILURE() << "the box has no such button: " << box->text().toStdString();
            box->close();
            return;
        }
        button->click();
    }

    QTimer m_Timer;
    std::deque<QMessageBox::StandardButton> m_Answers;
    QStringList m_Shown;
};

// Runs `act` once on the next modal window of type T, from a timer of its own
// (so also inside the modal loop of a click).
template <typename T> void WhenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(window);
    });
    timer->start();
}

using WidgetTest::Child;
using WidgetTest::Choose;
using WidgetTest::ClickOption;
using WidgetTest::Entries;
using WidgetTest::SaveShot;

} // namespace SettingsPages
