#include "archive/FIntestazioneDoc.h"

#include "archive/CellRecordSet.h"
#include "common/Global.h"
#include "platform/MemoryRecordSet.h"
#include "printing/TableCell.h"

namespace {
constexpr qint16 BoxFontSize = 10;
constexpr qint32 NoText = 0;

enum class Content { Label, PlantType, PlantName, NoteLine };

// A box of the header template, in template order: place in twips, weight,
// and the string id of a label's text.
struct Box {
    qint32 left, top, width, height;
    bool bold;
    qint32 textId;
    Content content;
};

constexpr Box Boxes[] = {
    {6240, 120, 1665, 276, true, 5020, Content::Label},        // lblPlantType
    {7920, 120, 2505, 276, false, NoText, Content::PlantType}, // txtPlantType
    {180, 432, 888, 276, true, 2050, Content::Label},          // lblRiferimento
    {1080, 432, 9345, 276, false, NoText, Content::NoteLine},  // txtRiferimento
    {1980, 120, 4065, 276, false, NoText, Content::PlantName}, // txtPlantName
    {180, 120, 1755, 276, true, 5012, Content::Label},         // lblPlantName
};

// The ruled line of the note box.
constexpr int NoteLineLength = 106;
} // namespace

void FIntestazioneDoc::Create(MemoryRecordSet& rs) {
    CellRecordSet::Open(rs);

    // The frame: only its borders print; the font fields carry neutral values.
    TableCell frame;
    frame.Width = FrameWidth;
    frame.Height = FrameHeight;
    frame.Tag = 1;
    frame.FontCharSet = 0;
    frame.LineWidth = 1;
    frame.DrawBox = 15;
    CellRecordSet::Add(rs, QString(), frame);

    for (const Box& box : Boxes) {
        TableCell cell;
        cell.Left = box.left;
        cell.Top = box.top;
        cell.Width = box.width;
        cell.Height = box.height;
        cell.FontSize = BoxFontSize;
        cell.FontBold = box.bold;
        cell.FontCharSet = 1;
        cell.FontName = QStringLiteral("Times New Roman");
        cell.LineWidth = 1;
        cell.DrawBox = 0;
        switch (box.content) {
        case Content::Label:
            cell.Text = LoadResString(box.textId);
            break;
        // The two values print as typed, not as a format prefix.
        case Content::PlantType:
            cell.Text = TableCell::Literal(m_PlantType);
            break;
        case Content::PlantName:
            cell.Text = TableCell::Literal(m_PlantName);
            break;
        case Content::NoteLine:
            cell.Text = QString(NoteLineLength, QLatin1Char('_'));
            break;
        }
        CellRecordSet::Add(rs, QString(), cell);
    }
    m_PlantName.clear();
    m_PlantType.clear();
}
