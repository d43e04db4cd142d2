#pragma once

#include <QTimer>
#include <QWidget>

// The up-down spinner: two small arrows, up in the upper half and down in the
// lower. It is only a direction sensor: its 32-bit position wraps around the
// whole range, and every click and every auto-repeat while a button is held
// moves it by one and reports the new position. It never takes the keyboard
// focus, so clicking it never moves the focus away from its text box.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    qint32 position() const { return m_Position; }
    QSize sizeHint() const override;

    // Auto-repeat of a held button: first after `delay` ms, then every `interval` ms.
    static constexpr int RepeatDelay = 300;
    static constexpr int RepeatInterval = 60;

signals:
    // Any mouse button pressed on the arrows, before the position moves.
    void mouseDown(Qt::MouseButton button);
    // Once per click and per auto-repeat of the left button.
    void positionChanged(qint32 position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Step();
    bool UpperHalf(int y) const { return y < height() / 2; }

    qint32 m_Position = 0;
    int m_Direction = 0; // +1 up, -1 down, 0 none held
    QTimer m_Repeat;
};
