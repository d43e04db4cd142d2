/*
 * Static helpers that create child widgets at twips positions and fill them from the string table.
 * A label takes shape in steps: Label creates it, SetText gives it text and size, and FitText then
 * measures the result, so that order matters.
 */
#include "shell/IdentityParts.h"

#include "common/Global.h"
#include "platform/Twips.h"
#include "ui/CWizardPage.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

QString IdentityParts::Resource(Logo logo) {
    return logo == Logo::Application ? QStringLiteral(":/images/LogoApplication.png")
                                     : QStringLiteral(":/images/LogoMaker.png");
}

QLabel* IdentityParts::Picture(QWidget* parent, const char* name, Logo logo, qint32 left, qint32 top) {
    auto* picture = CWizardPage::Make<QLabel>(parent, left, top, 0, 0);
    picture->setObjectName(QString::fromLatin1(name));
    const QPixmap pixmap(Resource(logo));
    picture->setPixmap(pixmap);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A picture that fails to load has size 0 by 0, which leaves the label present but invisible.
    picture->setFixedSize(pixmap.size());
    return picture;
}

QLabel* IdentityParts::Label(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width,
                             qint32 height, bool bold) {
    auto* label = CWizardPage::Make<QLabel>(parent, left, top, width, height);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wrapping stays off for zero-width labels so that FitText can size them to a single line.
    label->setWordWrap(width > 0);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

void IdentityParts::SetText(QLabel* label, int id, int points) {
    label->setText(LoadResString(id));
    if (points > 0) {
        QFont font = label->font();
        font.setPointSize(points);
        label->setFont(font);
    }
}

// A negative `right` only resizes. Otherwise only x changes: at 96 dpi, 7200 twips is pixel 480,
// so a label 100 pixels wide moves to x = 380.
void IdentityParts::FitText(QLabel* label, qint32 right) {
    label->adjustSize();
    if (right >= 0) {
        const QWidget* parent = label->parentWidget();
        const int x = Twips::ToPixels(right, parent->logicalDpiX()) - label->width();
        label->move(x, label->y());
    }
}

void IdentityParts::Line(QWidget* parent, qint32 x1, qint32 x2, qint32 y) {
    auto* line = CWizardPage::Make<QFrame>(parent, x1, y, x2 - x1, 30);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
}
