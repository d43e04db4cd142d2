/*
 * Polls every 10 ms for an active modal QMessageBox, notes its title and text, and clicks a
 * button. The timer fires inside the box's own event loop, which lets the blocked caller resume.
 */
#include "tests/support/BoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

BoxAnswerer::BoxAnswerer(bool answerYes) : yes(answerYes) {
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.append(box->windowTitle() + u'|' + box->text());
        if (beforeAnswer)
            beforeAnswer(*box);
        QAbstractButton* button = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
        if (!button)
            button = box->button(QMessageBox::Ok);
        button->click();
    });
    m_Timer.start(10);
}
