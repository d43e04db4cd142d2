#pragma once

#include <QtGlobal>

// What a caption's formatting head can change on the label that shows it.
class CaptionFormatTarget {
public:
    virtual ~CaptionFormatTarget() = default;
    virtual void setFontSize(float points) = 0;
    virtual void setFontBold(bool bold) = 0;
    // 0 left, 1 right, 2 centred.
    virtual void setAlignment(qint16 alignment) = 0;
    virtual void setForeColor(quint32 ole) = 0;
    virtual void setBackColor(quint32 ole) = 0;
};
