/*
 * Loads the header picture and measures it in twips, so that only one fitting the header band is
 * ever marked present.
 */
#include "printing/FHeader.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace {
double Dpi(int dotsPerMeter) {
    // There are 0.0254 metres to the inch, so 3780 dots per metre is about 96 dpi.
    return dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
}
} // namespace

qint32 FHeader::PictureWidth() const {
    return qint32(std::lround(m_Picture.width() * 1440.0 / Dpi(m_Picture.dotsPerMeterX())));
}

qint32 FHeader::PictureHeight() const {
    return qint32(std::lround(m_Picture.height() * 1440.0 / Dpi(m_Picture.dotsPerMeterY())));
}

void FHeader::setHeaderPath(const QString& path) {
    m_HeaderPath = path;
    // The old picture goes before any check can raise, so a failed load leaves none behind.
    m_Picture = QImage();
    m_PicturePresent = false;
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile())
        throw ProgramError(ErrorNumber::FileNotFound, QStringLiteral("FHeader"),
                           QStringLiteral("The header picture \"%1\" does not exist.").arg(path));
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull())
        throw ProgramError(
            ErrorNumber::InvalidPicture, QStringLiteral("FHeader"),
            QStringLiteral("The header picture \"%1\" cannot be read: %2").arg(path, reader.errorString()));
    // Stored before the size test because PictureWidth and PictureHeight read m_Picture. At
    // exactly 96 dpi, 637 x 151 pixels just fill the band.
    m_Picture = picture;
    if (PictureWidth() > BandWidth || PictureHeight() > BandHeight) {
        m_Picture = QImage();
        return;
    }
    m_PicturePresent = true;
}
