#pragma once

#include <QImage>
#include <QString>

// The page header: an on/off switch and a picture loaded from a file, kept in
// a band of 9555 x 2265 twips at the top of every page while it is on.
class FHeader {
public:
    static constexpr qint32 BandWidth = 9555;
    static constexpr qint32 BandHeight = 2265;

    bool IsEnabled() const { return m_IsEnabled; }
    void setIsEnabled(bool enabled) { m_IsEnabled = enabled; }

    const QString& HeaderPath() const { return m_HeaderPath; }
    // Stores the path and loads its picture. A picture larger than the band is
    // dropped without a word; a file that cannot be read as a picture raises,
    // with the path stored and no picture present.
    void setHeaderPath(const QString& path);

    bool PicturePresent() const { return m_PicturePresent; }
    const QImage& Picture() const { return m_Picture; }
    // The picture's size in twips, from its own resolution (96 dpi when it has none).
    qint32 PictureWidth() const;
    qint32 PictureHeight() const;

private:
    bool m_IsEnabled = true;
    QString m_HeaderPath;
    QImage m_Picture;
    bool m_PicturePresent = false;
};
