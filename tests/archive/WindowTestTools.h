#pragma once

// What the window tests of the archive share: finding a control by name and
// saving a window's picture.
#include <QCoreApplication>
#include <QDir>
#include <QString>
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

} // namespace WindowTest
