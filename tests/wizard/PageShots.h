#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// A named child of a page window; a missing one fails the test.
template <typename T> T* PageChild(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Saves the window's picture under screenshots/ beside the test executable.
inline void SavePageShot(QWidget& w, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png")));
}
