/*
 * Gathers what TextFit finds in a window into a map by state name, clicking through the window's
 * tabs on the way. Look and Measure both collect the present state first and then go through Tabs;
 * only Look saves pictures. Collect drops repeats by key, and NotIn uses the same key to compare
 * two passes.
 */
#include "tests/shell/WindowFits.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

void WindowFits::Save(QWidget& window, const QString& name, const QString& edition) {
    Save(window.grab().toImage(), name, edition);
}

void WindowFits::Save(const QImage& picture, const QString& name, const QString& edition) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // ASSERT_TRUE leaves the function on failure, which it can do only in a function returning
    // void.
    ASSERT_TRUE(QDir().mkpath(folder));
    QString file = name;
    file.replace(u'/', u'-');
    EXPECT_TRUE(picture.save(folder + u'/' + file + u'_' + edition + QStringLiteral(".png")));
}

void WindowFits::Look(QWidget& window, const QString& name) {
    Collect(name, TextFit::Find(window));
    Save(window, name, m_Edition);
    Tabs(window, name, true);
}

void WindowFits::Measure(QWidget& window, const QString& name) {
    Collect(name, TextFit::Find(window));
    Tabs(window, name, false);
}

void WindowFits::Tabs(QWidget& window, const QString& name, bool pictures) {
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(&window) || !bar->isEnabled() || bar->count() < 2)
            continue;
        // Remembered so that the last click can bring this tab back; the next strip, and the
        // caller, then find the window as it was.
        const int shown = bar->currentIndex();
        for (int tab = 0; tab < bar->count(); ++tab) {
            if (tab == shown || !bar->isTabEnabled(tab))
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            // Tab 2 of a strip named "pages" in window "main" is filed under "main-pages2".
            const QString state = name + QStringLiteral("-%1%2").arg(bar->objectName()).arg(tab);
            Collect(state, TextFit::Find(window));
            if (pictures)
                Save(window, state, m_Edition);
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(shown).center());
    }
}

void WindowFits::Collect(const QString& name, const Overflows& found) {
    // Creates the entry even when nothing was found, so Found() also names the states that fit.
    Overflows& into = m_Found[name];
    for (const TextFit::Overflow& overflow : found) {
        // A text that changes while the window shows is listed once a control.
        const bool known = std::any_of(into.begin(), into.end(),
                                       [&](const TextFit::Overflow& o) { return o.Key() == overflow.Key(); });
        if (!known)
            into.append(overflow);
    }
}

QStringList WindowFits::NotIn(const WindowFits& other) const {
    QStringList found;
    for (auto it = m_Found.cbegin(); it != m_Found.cend(); ++it) {
        QStringList otherKeys;
        // value() gives an empty list for a state the other pass lacks, so everything found in
        // that state is reported. Keys hold neither text nor pixels, so a differing size alone is
        // no difference.
        for (const TextFit::Overflow& overflow : other.m_Found.value(it.key()))
            otherKeys << overflow.Key();
        for (const TextFit::Overflow& overflow : *it)
            if (!otherKeys.contains(overflow.Key()))
                found << it.key() + QStringLiteral(": ") + overflow.Describe();
    }
    return found;
}

QStringList WindowFits::Describe() const {
    QStringList found;
    for (auto it = m_Found.cbegin(); it != m_Found.cend(); ++it)
        for (const TextFit::Overflow& overflow : *it)
            found << it.key() + QStringLiteral(": ") + overflow.Describe();
    return found;
}
