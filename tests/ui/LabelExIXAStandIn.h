#pragma once

#include <QWidget>

// Stands in for the extended label of the display-control library, which the
// toolkit reaches only by its type name and its font and caption properties.
class LabelExIXA : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(float FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    using QWidget::QWidget;
    QString FontName() const { return m_Name; }
    void setFontName(const QString& name) { m_Name = name; }
    float FontSize() const { return m_Size; }
    void setFontSize(float size) { m_Size = size; }
    QString Caption() const { return m_Caption; }
    void setCaption(const QString& text) { m_Caption = text; }

private:
    QString m_Name;
    float m_Size = 0;
    QString m_Caption = QStringLiteral("Label1");
};

