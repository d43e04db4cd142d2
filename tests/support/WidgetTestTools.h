#pragma once

// What every window test shares: a window's controls by name, a list's
// entries, choosing in a list and clicking an option as the user does, and
// saving a window's picture.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace WidgetTest {

// A framed window on the screen, as the main window is in the program while
// its wizards run: the frames of windows shown after it are known before
// they show, so they open where they belong at once.
inline std::unique_ptr<QWidget> ShowFramedWindow() {
    auto framed = std::make_unique<QWidget>();
    framed->setFixedSize(200, 100);
    framed->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(framed.get()));
    return framed;
}

// A named child of a window; a missing one fails the test.
template <typename T> T* Child(QWidget& w, const QString& name) {
    T* child = w.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

inline QStringList Entries(QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

// Picks the entry at `index` as from the opened list, without passing the
// entries between.
inline void Choose(QComboBox* list, int index) {
    ASSERT_TRUE(list->isEnabled()) << list->objectName().toStdString();
    list->setFocus();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Clicks an option button or check box on its caption, where a user does.
inline void ClickOption(QWidget* option) {
    ASSERT_TRUE(option->isEnabled()) << option->objectName().toStdString();
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// Saves the window's picture as screenshots/<name>.png beside the test executable.
inline void SaveShot(QWidget& w, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(w.grab().save(QDir::cleanPath(folder + QStringLiteral("/") + name + QStringLiteral(".png"))));
}

} // namespace WidgetTest
