#pragma once

// What the window tests of the archive share: finding a control by name and
// saving a window's picture.
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace WindowTest {

// A named child of a window; a missing one fails the test.
template <typename T> T* Child(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Saves the window's picture as screenshots/<name>.png beside the test executable.
inline void SaveShot(QWidget& w, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png")));
}

// Steps the password window's field to `number` as a user does: Ctrl moves
// the stepping to the next digit from the thousands down, Up raises that
// digit; a last Ctrl leaves the single-digit stepping.
inline void StepPassword(QWidget& login, int number) {
    auto* field = Child<QLineEdit>(login, "txtPassword");
    for (int power = 1000; power >= 1; power /= 10) {
        QTest::keyClick(field, Qt::Key_Control);
        for (int i = 0; i < number / power % 10; ++i)
            QTest::keyClick(field, Qt::Key_Up);
    }
    QTest::keyClick(field, Qt::Key_Control);
    EXPECT_EQ(field->text(), QString::number(number));
}

// Types the number into the password window and confirms it.
inline void TypePassword(QWidget& login, int number) {
    StepPassword(login, number);
    QTest::keyClick(Child<QLineEdit>(login, "txtPassword"), Qt::Key_Return);
}

} // namespace WindowTest
