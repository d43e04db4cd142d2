/*
 * Supplies the parameter pages with shared layout pieces: inner boxes, text boxes, tab strips and
 * caption fonts. The functions keep no state, and the widgets they create belong to the parent
 * passed in.
 */
#include "wizard/PageFrame.h"

#include "ui/CWizardPage.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace {
constexpr qint32 TabHeight = 360;
}

QWidget* PageFrame::Inner(QGroupBox* frame, qint32 left, qint32 top) {
    auto* box = new QWidget(frame);
    CWizardPage::Place(box, left, top, 0, 0);
    // Fills the frame to its right and bottom edges as it is now; a later resize of the frame is
    // not followed.
    box->resize(frame->width() - box->x(), frame->height() - box->y());
    return box;
}

QLineEdit* PageFrame::Box(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width) {
    auto* box = CWizardPage::Make<QLineEdit>(parent, left, top, width, 315);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QTabBar* PageFrame::Tabs(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width,
                         qint32 height, int count) {
    // The client area starts 15 twips above the tabs' lower edge to close the seam; its height is
    // corrected by the same amount, so the bottom stays at top + height.
    auto* client =
        CWizardPage::Make<QFrame>(parent, left, top + TabHeight - 15, width, height - TabHeight + 15);
    client->setFrameShape(QFrame::StyledPanel);
    client->lower();
    auto* tabs = CWizardPage::Make<QTabBar>(parent, left, top, width, TabHeight);
    tabs->setObjectName(QString::fromLatin1(name));
    tabs->setDrawBase(false);
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(false);
    for (int i = 0; i < count; ++i)
        tabs->addTab(QString());
    return tabs;
}

void PageFrame::BoldCaptions(QWidget* window) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->objectName() == QLatin1String("lblTitle"))
            continue;
        QFont font = control->font();
        // Bold is also switched off explicitly, because children would otherwise inherit it from
        // their frame.
        font.setBold(qobject_cast<QGroupBox*>(control) || qobject_cast<QLabel*>(control));
        control->setFont(font);
    }
}
