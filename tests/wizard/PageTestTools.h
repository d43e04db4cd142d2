#pragma once

// What the page tests share: finding a page's controls by name, reading a
// list, choosing in a list as the user does, and saving a page's picture.
#include "tests/support/PageScript.h"
#include "ui/CWizardTabs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace PageTest {

template <typename T> T* Child(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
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
    list->setFocus();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Clicks an option button or check box on its caption, where a user does.
inline void ClickOption(QWidget* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(10, option->height() / 2));
}

// Shows the page alone (OK and Cancel) over `data` and runs one step on it.
inline qint32 RunAlone(IWizardPage& page, ICopyClass& data, const PageScript::Step& onPage) {
    CWizardTabs wizard;
    wizard.Add(&page, &data);
    PageScript script;
    script.Then(onPage);
    const qint32 result = wizard.Start();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    return result;
}

// Saves the window's picture as build/tests/screenshots/<name>.png.
inline void SaveScreenshot(QWidget& w, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(w.grab().save(QDir::cleanPath(folder + QStringLiteral("/") + name + QStringLiteral(".png"))));
}

} // namespace PageTest
