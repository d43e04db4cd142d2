/*
 * Polls every 5 ms for a visible modal window and runs the next queued step on it, from inside
 * that window's own event loop.
 */
#include "tests/support/PageScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

PageScript::PageScript() {
    m_Timer.setInterval(5);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
    m_Timer.start();
}

void PageScript::Poll() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || (m_LeaveAlone && m_LeaveAlone(*window)))
        return;
    if (m_Next >= m_Steps.size()) {
        ++m_Unexpected;
        window->close();
        return;
    }
    m_Shown << window->objectName();
    // A window still open after its step gets the next step at a later poll, so one window can
    // take several.
    m_Steps[m_Next++](*window);
}

// A failed ASSERT leaves only this function; the calling step goes on.
void PageScript::Click(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible()) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}
