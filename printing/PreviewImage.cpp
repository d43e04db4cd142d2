/*
 * Shows the page image as a label and turns a left-button press into the clicked signal.
 */
#include "printing/PreviewImage.h"

#include <QMouseEvent>

PreviewImage::PreviewImage(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

void PreviewImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}
