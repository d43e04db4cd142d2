#include "ui/PageWindow.h"

#include "ui/FramePlacer.h"

#include <QCloseEvent>

PageWindow::PageWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setModal(true);
    FramePlacer::Centre(*this);
}

void PageWindow::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // A window its layout sizes gets that size now, as the show would
        // give it, so that it is placed by its own size.
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        FramePlacer::BeforeShow(*this);
    }
    QDialog::setVisible(visible);
}

void PageWindow::CloseByProgram(int result) {
    m_ClosingByProgram = true;
    done(result);
    m_ClosingByProgram = false;
}

void PageWindow::closeEvent(QCloseEvent* event) {
    if (!m_ClosingByProgram && isVisible() && m_OnUserClose) {
        // The page's Cancel closes the window itself.
        event->ignore();
        m_OnUserClose();
        return;
    }
    QDialog::closeEvent(event);
}

void PageWindow::reject() {
    if (!m_ClosingByProgram && m_OnUserClose) {
        m_OnUserClose();
        return;
    }
    QDialog::reject();
}
