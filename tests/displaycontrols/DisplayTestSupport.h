#pragma once

#include "platform/Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

// A control that believes its screen has `Dpi` logical dots per inch.
template <class Control, int Dpi> class AtDpi : public Control {
protected:
    int metric(QPaintDevice::PaintDeviceMetric metric) const override {
        if (metric == QPaintDevice::PdmDpiX || metric == QPaintDevice::PdmDpiY)
            return Dpi;
        return Control::metric(metric);
    }
};

// A place designed in twips, in pixels at `dpi`.
inline QRect InPixels(const QRect& twips, int dpi) {
    return QRect(Twips::ToPixels(twips.left(), dpi), Twips::ToPixels(twips.top(), dpi),
                 Twips::ToPixels(twips.width(), dpi), Twips::ToPixels(twips.height(), dpi));
}

inline QString SaveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget.grab().toImage().save(path);
    return path;
}
