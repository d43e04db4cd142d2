// Every wrapper of the toolkit on one window, dressed as a page dresses
// itself: program font first, then texts from the tags. The screenshot is
// looked at by eye; the test checks what can be measured of it.
#include "common/Global.h"
#include "platform/Twips.h"
#include "tests/support/TestTrace.h"
#include "ui/CCheckBox.h"
#include "ui/CCheckListBox.h"
#include "ui/CComboBox.h"
#include "ui/CInputDate.h"
#include "ui/CInputTime.h"
#include "ui/CListView.h"
#include "ui/COptionButton.h"
#include "ui/CTextDigitSpin.h"
#include "ui/FormTexts.h"
#include "ui/ProgramFont.h"
#include "ui/UpDownArrows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Places a control at left, top, width, height given in twips.
template <typename T> T* Place(QWidget* parent, qint32 left, qint32 top, qint32 width, qint32 height) {
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and 120 twips become 8. Width and
    // height use their own dpi, as the two can differ.
    auto* control = new T(parent);
    const int dpiX = parent->logicalDpiX();
    const int dpiY = parent->logicalDpiY();
    control->setGeometry(Twips::ToPixels(left, dpiX), Twips::ToPixels(top, dpiY), Twips::ToPixels(width, dpiX),
                         Twips::ToPixels(height, dpiY));
    return control;
}

// Returns the control it was given, so that placing and tagging fit into one expression.
template <typename T> T* Tagged(T* control, const char* tag) {
    control->setProperty("tag", QString::fromLatin1(tag));
    return control;
}

// The page of the gallery: its controls and the wrappers over them.
struct Gallery {
    // Places the controls and attaches the wrappers, but enters no data. Fill does that once the
    // font and the texts are applied, as on a real page.
    Gallery() {
        window.setProperty("tag", "1253");
        // 9600 by 6720 twips, which is 640 by 448 pixels at 96 dpi. The right column ends at 4080
        // + 5400 = 9480 and leaves the same margin of 120 as the left one.
        window.resize(Twips::ToPixels(9600, window.logicalDpiX()), Twips::ToPixels(6720, window.logicalDpiY()));

        auto* optionFrame = Tagged(Place<QGroupBox>(&window, 120, 120, 3720, 1560), "1253");
        options.Create(optionFrame);
        for (int i = 0; i < 3; ++i) {
            // Rows are 360 twips apart and 300 high, which leaves a gap of 60. The third ends at
            // 1350, inside the frame's 1560.
            auto* option = Tagged(Place<QRadioButton>(optionFrame, 120, 330 + i * 360, 3480, 300),
                                  i == 0 ? "1254" : i == 1 ? "1255" : "1256");
            // The codes start at 1, so code 2 selects the middle option.
            options.AddOptionButton(option, static_cast<qint16>(i + 1));
        }

        auto* checkFrame = Tagged(Place<QGroupBox>(&window, 120, 1800, 3720, 1200), "1260");
        checks.Create(checkFrame);
        checks.AddCheckBox(Tagged(Place<QCheckBox>(checkFrame, 120, 330, 3480, 300), "1261"));
        checks.AddCheckBox(Tagged(Place<QCheckBox>(checkFrame, 120, 690, 3480, 300), "1262"));

        Place<QLabel>(&window, 120, 3120, 3720, 240)->setText(QStringLiteral("Baud rate"));
        auto* comboBox = Place<QComboBox>(&window, 120, 3360, 3720, 330);
        comboBox->setToolTip(QStringLiteral("2004"));
        combo.Create(comboBox);

        Place<QLabel>(&window, 120, 3810, 3720, 240)->setText(QStringLiteral("Voltage / address"));
        voltageBox = Place<QLineEdit>(&window, 120, 4050, 1800, 330);
        // The arrows get a size but no position; the wrapper has to move them into the text box,
        // which the test checks at its end. They are children of the window, so they are siblings
        // of the box.
        auto* voltageArrows = new UpDownArrows(&window);
        voltageArrows->resize(16, 20);
        voltage.Create(voltageBox, voltageArrows, 0, 9999, 1, true, true);
        addressBox = Place<QLineEdit>(&window, 2040, 4050, 1800, 330);
        auto* addressArrows = new UpDownArrows(&window);
        addressArrows->resize(16, 20);
        address.Create(addressBox, addressArrows, 1, 247, 1, true, true);

        Tagged(Place<QLabel>(&window, 120, 4500, 3720, 240), "1265");
        // Three boxes of 1200 with gaps of 60 span 120 to 3840, the same width as the other
        // controls of the column.
        time.Create(Place<QComboBox>(&window, 120, 4740, 1200, 330), Place<QComboBox>(&window, 1380, 4740, 1200, 330),
                    Place<QComboBox>(&window, 2640, 4740, 1200, 330), true, true, true);
        Place<QLabel>(&window, 120, 5190, 3720, 240)->setText(QStringLiteral("First download"));
        date.Create(Place<QComboBox>(&window, 120, 5430, 1200, 330), Place<QComboBox>(&window, 1380, 5430, 1200, 330),
                    Place<QComboBox>(&window, 2640, 5430, 1200, 330), true, true, true);

        Place<QLabel>(&window, 120, 5880, 3720, 240)->setText(QStringLiteral("Measures folder"));
        folder = Place<QLineEdit>(&window, 120, 6120, 3120, 330);
        Place<QPushButton>(&window, 3360, 6120, 480, 330)->setText(QStringLiteral("..."));

        Place<QLabel>(&window, 4080, 120, 5400, 240)->setText(QStringLiteral("Reset commands"));
        auto* listBox = Place<QListWidget>(&window, 4080, 360, 5400, 1800);
        checkList.Create(listBox);

        Place<QLabel>(&window, 4080, 2280, 5400, 240)->setText(QStringLiteral("Plants"));
        // The tree ends at 2520 + 3930 = 6450, level with the folder box that ends at 6120 + 330.
        auto* tree = Place<QTreeWidget>(&window, 4080, 2520, 5400, 3930);
        list.Create(tree);
    }

    // Gives the wrappers the values whose display the test checks, the long texts included, so
    // widths are measured on filled controls.
    void Fill() {
        options.setItemData(2);
        options.Activate(2, false);
        checks.setValue(1);
        combo.AddItemFromResource(1085, 1088);
        combo.setItemData(1);
        // The factor 0.1 and one decimal turn the stored 2305 into 230.5, and the unit follows it:
        // the box reads "230.5 V".
        voltage.setMoltiplicatore(0.1f);
        voltage.setDataFormat(QStringLiteral("##0.0"));
        voltage.setUnitaMisura(LoadResString(2610));
        voltage.setValue(2305);
        address.setDataFormat(QStringLiteral("##0"));
        // 300 lies above the upper limit of 247, so the box is expected to show 247.
        address.setValue(300);
        time.SetTime(17, 45, 0);
        // 29 February exists in 2008 only because it is a leap year, so the day list must follow
        // month and year.
        date.SetDate(29, 2, 2008);
        folder->setText(QStringLiteral("/home/installer/Measures/"));
        // Five strings with the bit numbers 0 to 4, in row order.
        const int resets[] = {1254, 1255, 1256, 1257, 1258};
        for (int i = 0; i < 5; ++i)
            checkList.AddItem(LoadResString(resets[i]), i);
        // Bits 0, 2 and 4 are set, so the first, third and fifth rows are checked.
        checkList.SetValue({0b10101, 0, 0, 0});
        // The widths of the columns, 50, 20 and 30, add up to 100.
        list.AddColumn(QStringLiteral("Plant"), 50, CListView::AlignLeft);
        list.AddColumn(QStringLiteral("Groups"), 20, CListView::AlignRight);
        list.AddColumn(QStringLiteral("Link"), 30, CListView::AlignCenter);
        list.AddRow(QStringList{"North field", "3", "RS485"}, 1);
        list.AddRow(QStringList{"South roof", "12", "GSM"}, 2);
        list.AddRow(QStringList{"Warehouse", "1", "Modem"}, 3);
        // Selects by the number given to AddRow, here "South roof", and not by row position.
        list.setSelectID(2);
    }

    // Declared before the wrappers, so they are destroyed first, while the controls owned by the
    // window still exist. The plain pointers below own nothing.
    QWidget window;
    COptionButton options;
    CCheckBox checks;
    CComboBox combo;
    QLineEdit* voltageBox;
    QLineEdit* addressBox;
    CTextDigitSpin voltage;
    CTextDigitSpin address;
    CInputTime time;
    CInputDate date;
    QLineEdit* folder;
    CCheckListBox checkList;
    CListView list;
};

// How wide a control's text needs to be, against what it has.
int NeededWidth(const QWidget* control) {
    // The result is in pixels, measured in the control's own font, so it is meaningful only after
    // the program font has been applied.
    const QFontMetrics metrics = control->fontMetrics();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return metrics.horizontalAdvance(label->text());
    // Check boxes and radio buttons need room for their mark as well, which sizeHint includes. A
    // push button is measured by its text alone, since its hint could ask for more than the narrow
    // "..." button has.
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return qobject_cast<const QPushButton*>(control) ? metrics.horizontalAdvance(button->text())
                                                         : button->sizeHint().width();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return metrics.horizontalAdvance(frame->title()) + 16;
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        // The widest entry counts, not the current one, so that every choice fits; 28 pixels are
        // added for the parts around the text. An empty list gives just 28.
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
        return widest + 28;
    }
    // The right text margin is added because text cannot use that space.
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return metrics.horizontalAdvance(edit->text()) + edit->textMargins().right() + 8;
    // Other controls need nothing and so always pass the width check.
    return 0;
}

TEST(GalleryTest, EveryWrapperOnOneWindowInTheProgramFontWithoutClippedOrOverlappingTexts) {
    TestTrace trace;
    InitProgramFont();
    Gallery gallery;
    // The font comes first, as the texts may bring sizes of their own, and the data comes last.
    ApplyProgramFont(&gallery.window);
    LoadFormTexts(&gallery.window);
    LoadToolTipTexts(&gallery.window);
    gallery.Fill();
    gallery.window.show();
    QApplication::setActiveWindow(&gallery.window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery.window));
    // The address box shows the single-digit mode: yellow, one digit selected.
    gallery.addressBox->setFocus(Qt::TabFocusReason);
    // Pressed and not released, so the single-digit mode is still on when the picture is taken.
    QTest::keyPress(gallery.addressBox, Qt::Key_Control);
    // Columns are resized only now, when the window is shown and the list has its final width.
    gallery.list.ResizeColumns();

    EXPECT_EQ(gallery.window.windowTitle(), "Type");
    EXPECT_EQ(gallery.voltageBox->text(), "230.5 V");
    EXPECT_EQ(gallery.addressBox->text(), "247");
    // Of the 247 shown, the first digit is the selected one.
    EXPECT_EQ(gallery.addressBox->selectedText(), "2");

    // The search goes through the whole tree of widgets and also finds inner parts, such as those
    // of a combo or a list.
    const QList<QWidget*> controls = gallery.window.findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (!control->isVisible() || qobject_cast<UpDownArrows*>(control))
            continue;
        const QString name = QString::fromLatin1(control->metaObject()->className());
        // Only controls placed directly on the window or in a group box are judged; the inner
        // parts have their own fonts and widths.
        if (!qobject_cast<QTreeWidget*>(control->parentWidget()) && control->parentWidget() != nullptr &&
            (control->parentWidget() == &gallery.window || qobject_cast<QGroupBox*>(control->parentWidget()))) {
            EXPECT_EQ(control->font().family(), g_ProgramFontName) << name.toStdString();
            EXPECT_LE(NeededWidth(control), control->width()) << name.toStdString() << " is clipped";
        }
    }
    // Siblings never overlap, and each spinner lies inside its text box.
    QList<QWidget*> parents{&gallery.window};
    // Controls in a frame have that frame as parent, so frames are searched for overlaps as well
    // as the window.
    for (QGroupBox* frame : gallery.window.findChildren<QGroupBox*>())
        parents.append(frame);
    for (QWidget* parent : parents) {
        QList<QWidget*> siblings;
        // Geometry is relative to the parent, so only direct children of the same parent can be
        // compared. The arrows are left out because they lie on a text box by design.
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !qobject_cast<UpDownArrows*>(child))
                siblings.append(child);
        // Starting b after a compares each pair once and no control with itself.
        for (int a = 0; a < siblings.size(); ++a)
            for (int b = a + 1; b < siblings.size(); ++b)
                EXPECT_FALSE(siblings[a]->geometry().intersects(siblings[b]->geometry()))
                    << siblings[a]->metaObject()->className() << " / " << siblings[b]->metaObject()->className();
    }
    for (QLineEdit* box : {gallery.voltageBox, gallery.addressBox}) {
        bool inside = false;
        // The gallery keeps no pointer to the arrows, so one spinner wholly inside the box is
        // enough to pass.
        for (UpDownArrows* arrows : gallery.window.findChildren<UpDownArrows*>())
            inside = inside || box->geometry().contains(arrows->geometry());
        EXPECT_TRUE(inside);
    }

    // Taken after the checks above, with the focus and the held key still in effect.
    const QImage image = gallery.window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + QStringLiteral("/Gallery.png")));
}

} // namespace
