#pragma once

#include "tests/shell/TextFit.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QImage;
class QWidget;

// The texts that do not fit in one pass over the windows of an edition, by
// window and state ("<window>/<state>"). A window is looked at as it shows,
// and once more with each tab of its tab strips chosen by a click.
class WindowFits {
public:
    using Overflows = QList<TextFit::Overflow>;

    explicit WindowFits(const QString& edition) : m_Edition(edition) {}

    // Measures the window (each tab too) and saves its picture (Save), a
    // tab's under the name with "-<tab strip><tab>" added.
    void Look(QWidget& window, const QString& name);
    // Measures the window as it is now, without a picture: a window whose
    // texts change while it shows is measured at each change.
    void Measure(QWidget& window, const QString& name);

    const QMap<QString, Overflows>& Found() const { return m_Found; }
    // What the other pass does not show, each described with its window.
    QStringList NotIn(const WindowFits& other) const;
    QStringList Describe() const;
    const QString& Edition() const { return m_Edition; }
    // Saves the window's picture as screenshots/<name>_<edition>.png beside
    // the tests ("/" in the name as "-").
    static void Save(QWidget& window, const QString& name, const QString& edition);
    // The same for a picture drawn otherwise (a printed part).
    static void Save(const QImage& picture, const QString& name, const QString& edition);

private:
    void Collect(const QString& name, const Overflows& found);
    void Tabs(QWidget& window, const QString& name, bool pictures);

    QString m_Edition;
    QMap<QString, Overflows> m_Found;
};
