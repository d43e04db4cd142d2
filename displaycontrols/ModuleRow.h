#pragma once

#include "displaycontrols/LedFontControl.h"

#include <QFont>
#include <QVariantMap>
#include <QWidget>
#include <vector>

class CaptionLabel;
class QLabel;

// One row of the live table: bordered text cells side by side and a bar of
// LEDs over the last cell. The kind of row (TypeRow) decides the cells' back
// colours and the LED letters; the full and the reduced row give their own
// table of kinds. The row keeps its designed size whatever its host asks.
class ModuleRow : public LedFontControl {
    Q_OBJECT
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 BackColorRow READ BackColorRow WRITE setBackColorRow)
    Q_PROPERTY(quint32 BackColorTitleRow READ BackColorTitleRow WRITE setBackColorTitleRow)
    Q_PROPERTY(quint32 ForeColorRowTitle READ ForeColorRowTitle WRITE setForeColorRowTitle)
    Q_PROPERTY(bool ViewStatusLed READ ViewStatusLed WRITE setViewStatusLed)
    Q_PROPERTY(QFont FontRowTitle READ FontRowTitle WRITE setFontRowTitle)
    Q_PROPERTY(quint32 BackColorRowQDX_S READ BackColorRowQDX_S WRITE setBackColorRowQDX_S)
    Q_PROPERTY(quint32 BackColorRowQDX_O READ BackColorRowQDX_O WRITE setBackColorRowQDX_O)
    Q_PROPERTY(quint32 BackColorRowTitleQDX_O READ BackColorRowTitleQDX_O WRITE setBackColorRowTitleQDX_O)
    Q_PROPERTY(quint32 BackColorRowTitleQDX_S READ BackColorRowTitleQDX_S WRITE setBackColorRowTitleQDX_S)
    Q_PROPERTY(qint32 TypeRow READ TypeRow WRITE setTypeRow)
    Q_PROPERTY(qint16 ModulePos READ ModulePos WRITE setModulePos)

public:
    // Places in twips: a cell's left edge, width and alignment code
    // (0 left, 2 centred); the LEDs' left edges inside the bar and how many
    // of them start white rather than in the window background.
    struct Cell {
        int left;
        int width;
        qint16 alignment;
    };
    struct Layout {
        std::vector<Cell> cells;
        std::vector<int> ledLefts;
        int firstWhiteLed;
    };

    ~ModuleRow() override;

    // A col above the last cell is ignored; a negative one is refused with a
    // trace.
    Q_INVOKABLE void setTextCol(qint16 col, const QString& text);
    quint32 ForeColor() const { return m_ForeColor; }
    void setForeColor(quint32 ole);
    quint32 BackColorRow() const { return m_BackColorRow; }
    void setBackColorRow(quint32 ole);
    quint32 BackColorTitleRow() const { return m_BackColorTitleRow; }
    void setBackColorTitleRow(quint32 ole);
    quint32 ForeColorRowTitle() const;
    void setForeColorRowTitle(quint32 ole);
    bool ViewStatusLed() const;
    void setViewStatusLed(bool on);
    QFont FontRowTitle() const;
    void setFontRowTitle(const QFont& font);
    quint32 BackColorRowQDX_S() const { return m_BackColorRowQDX_S; }
    void setBackColorRowQDX_S(quint32 ole);
    quint32 BackColorRowQDX_O() const { return m_BackColorRowQDX_O; }
    void setBackColorRowQDX_O(quint32 ole);
    quint32 BackColorRowTitleQDX_O() const { return m_BackColorRowTitleQDX_O; }
    void setBackColorRowTitleQDX_O(quint32 ole);
    quint32 BackColorRowTitleQDX_S() const { return m_BackColorRowTitleQDX_S; }
    void setBackColorRowTitleQDX_S(quint32 ole);
    qint32 TypeRow() const { return m_TypeRow; }
    void setTypeRow(qint32 type);
    qint16 ModulePos() const { return m_ModulePos; }
    void setModulePos(qint16 pos) { m_ModulePos = pos; }

    // The host's saved properties, read through the members in their order
    // (the kind of row last); a missing font is the host's font.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    CaptionLabel* CellLabel(int col) const { return m_Cells.at(col); }
    QLabel* LedLabel(int pos) const { return m_Leds.at(pos); }
    QWidget* LedBar() const { return m_LedBar; }
    int LastCell() const { return static_cast<int>(m_Cells.size()) - 1; }

protected:
    ModuleRow(const Layout& layout, QWidget* parent);

    virtual quint32 CellBackColor() const = 0;
    virtual quint32 TitleCellBackColor() const = 0;
    virtual void ApplyLedLetters() = 0;

    void resizeEvent(QResizeEvent* event) override;
    // The value cells take the row's whole font; the title cell keeps its own.
    void ApplyFont() override;

private:
    void ApplyGeometry();
    void ApplyRowColors();
    void SetCellText(int col, const QString& text);
    QFont HostFont() const;

    Layout m_Layout;
    std::vector<CaptionLabel*> m_Cells;
    QWidget* m_LedBar;
    std::vector<QLabel*> m_Leds;
    quint32 m_ForeColor;
    quint32 m_BackColorRow;
    quint32 m_BackColorTitleRow;
    quint32 m_BackColorRowQDX_S;
    quint32 m_BackColorRowQDX_O;
    quint32 m_BackColorRowTitleQDX_S;
    quint32 m_BackColorRowTitleQDX_O;
    qint32 m_TypeRow = 0;
    qint16 m_ModulePos = 0;
};
