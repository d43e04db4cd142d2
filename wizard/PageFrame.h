#pragma once

#include <QtGlobal>

class QGroupBox;
class QLineEdit;
class QTabBar;
class QWidget;

// Building blocks of the parameter pages' layouts, in twips.
class PageFrame {
public:
    // The borderless box inside a frame that holds its controls (at left 60,
    // top 240 unless a page places it elsewhere), reaching the frame's edges.
    static QWidget* Inner(QGroupBox* frame, qint32 left = 60, qint32 top = 240);
    // A numeric text box, one line high (315 twips).
    static QLineEdit* Box(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width);
    // A tab strip of `count` tabs: the tabs along the top of its place, the
    // client area framed below them.
    static QTabBar* Tabs(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width,
                         qint32 height, int count);
    // Frame captions and labels bold, the other controls not.
    static void BoldCaptions(QWidget* window);
};
