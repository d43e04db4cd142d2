#pragma once

#include <QLabel>

// The visible page image of the preview; a click on it asks for the other zoom.
class PreviewImage : public QLabel {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
