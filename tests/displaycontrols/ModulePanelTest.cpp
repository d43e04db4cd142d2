/*
 * Exercises the module panels from outside: a test sets a property or a status, then reads
 * geometry, palette, text, font or visibility back from labels found by name and LED cells found
 * by index. Look and Letters fold an LED bar into a short string, so a whole bar is compared at
 * once. Sizes are written in twips and turned into pixels for a stated resolution by InPixels.
 * Tables of cases run through a loop that prints the failing input, and the last test renders the
 * panels to image files.
 */
#include "displaycontrols/CaptionLabel.h"
#include "displaycontrols/OleColor.h"
#include "displaycontrols/ctrlViewQDX_M_L.h"
#include "displaycontrols/ctrlViewVariableQDX_M.h"
#include "displaycontrols/ctrlViewVariableQDX_M_Lite.h"
#include "displaycontrols/ctrlViewVariableQDX_P.h"
#include "displaycontrols/ctrlViewVariableQDX_P_Lite.h"
#include "tests/displaycontrols/DisplayTestSupport.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Reads the palette's Window role, so it reports the colour the widget was given, not pixels taken
// from the screen.
QColor Back(const QWidget* widget) {
    return widget->palette().color(QPalette::Window);
}

// One character per LED cell: R red, W window background, P the panel's back colour.
std::string Look(const ModulePanel& panel, int count) {
    // The comparisons run in order and the first match wins, so a panel whose own back colour
    // equals the window background reads W, not P. A question mark stands for a colour none of the
    // three explains and makes the comparison with the expected string fail.
    std::string look;
    for (int i = 0; i < count; ++i) {
        const QColor colour = Back(panel.Led(i));
        look += colour == QColor(255, 0, 0)                                ? 'R'
                : colour == OleColor::ToQColor(OleColor::WindowBackground) ? 'W'
                : colour == OleColor::ToQColor(panel.BackColor())          ? 'P'
                                                                           : '?';
    }
    return look;
}

// Joins the cell texts in index order, so the result fixes both the letters and their places in
// the bar.
std::string Letters(const ModulePanel& panel, int count) {
    std::string letters;
    for (int i = 0; i < count; ++i)
        letters += panel.Led(i)->text().toStdString();
    return letters;
}

// Asks for 40 by 2000 pixels and expects the panel to stay at width by height twips. At 96 dpi a
// pixel is 15 twips, so 5295 by 1365 becomes 353 by 91; at 144 dpi a pixel is 10 twips.
template <class Panel, int Dpi> void ExpectSize(int width, int height) {
    AtDpi<Panel, Dpi> panel;
    // Shown before the resize, because Qt holds back the resize event of a hidden widget until it
    // is shown.
    panel.show();
    panel.resize(40, 2000);
    EXPECT_EQ(QRect(QPoint(), panel.size()), InPixels(QRect(0, 0, width, height), Dpi))
        << panel.metaObject()->className() << " at " << Dpi;
}

TEST(ModulePanelTest, PanelsKeepTheSizeOfTheirFrame) {
    ExpectSize<ctrlViewVariableQDX_M, 96>(5295, 1365);
    ExpectSize<ctrlViewVariableQDX_M, 144>(5295, 1365);
    ExpectSize<ctrlViewVariableQDX_P, 96>(9685, 1365);
    ExpectSize<ctrlViewVariableQDX_P, 144>(9685, 1365);
    ExpectSize<ctrlViewVariableQDX_M_Lite, 96>(5295, 765);
    ExpectSize<ctrlViewVariableQDX_M_Lite, 144>(5295, 765);
    ExpectSize<ctrlViewVariableQDX_P_Lite, 144>(5295, 1365);
    ExpectSize<ctrlViewQDX_M_L, 144>(5295, 1365);
    AtDpi<ctrlViewVariableQDX_P, 144> panel;
    panel.show();
    // Children must scale with the frame. 7935 twips are 793.5 pixels at 144 dpi, so this also
    // relies on InPixels rounding the way the panel does.
    EXPECT_EQ(panel.Child("lblWindSpeed")->geometry(), InPixels(QRect(7935, 735, 1515, 255), 144));
    EXPECT_EQ(panel.Led(6)->geometry(), InPixels(QRect(2220, 30, 285, 225), 144));
}

TEST(ModulePanelTest, EachPanelLightsTheCellsOfItsBits) {
    // A widget cannot be copied into a table, so make is a factory. Each row of the table gets a
    // new panel and carries no status over from the row before.
    struct Case {
        std::function<std::unique_ptr<ModulePanel>()> make;
        int cells;
        const char* letters;
        qint16 status;
        const char* look;
    };
    auto m = [] { return std::unique_ptr<ModulePanel>(new ctrlViewVariableQDX_M); };
    auto p = [] { return std::unique_ptr<ModulePanel>(new ctrlViewVariableQDX_P); };
    auto mLite = [] { return std::unique_ptr<ModulePanel>(new ctrlViewVariableQDX_M_Lite); };
    auto pLite = [] { return std::unique_ptr<ModulePanel>(new ctrlViewVariableQDX_P_Lite); };
    auto mL = [] { return std::unique_ptr<ModulePanel>(new ctrlViewQDX_M_L); };
    // Bit n lights cell n, counted from the lowest bit: status 4 is bit 2, hence WWRWW, and 0x18
    // is bits 3 and 4, hence WWWRR. Bits past the last cell light nothing, as with 256 on eight
    // cells, 128 on seven and 8 on three. As a qint16, -1 has all sixteen bits set and lights the
    // whole bar.
    const Case cases[] = {
        {m, 8, "AEFGHIJL", 1, "RWWWWWWW"},   {m, 8, "AEFGHIJL", 128, "WWWWWWWR"},
        {m, 8, "AEFGHIJL", 256, "WWWWWWWW"}, {m, 8, "AEFGHIJL", -1, "RRRRRRRR"},
        {p, 7, "ABEFGHK", 64, "WWWWWWR"},    {p, 7, "ABEFGHK", 128, "WWWWWWW"},
        {mLite, 3, "AGF", 2, "WRW"},         {mLite, 3, "AGF", 8, "WWW"},
        {pLite, 5, "ABDEH", 4, "WWRWW"},     {mL, 5, "AGFDE", 0x18, "WWWRR"},
    };
    for (const Case& c : cases) {
        auto panel = c.make();
        // Read before a status is set, so the letters must already be there after construction.
        EXPECT_EQ(Letters(*panel, c.cells), c.letters);
        panel->setLedStatus(c.status);
        EXPECT_EQ(Look(*panel, c.cells), c.look) << c.letters << " " << c.status;
    }
}

TEST(ModulePanelTest, DisablingGreysThePanelAndPaintsTheCellsInItsBackColour) {
    ctrlViewVariableQDX_P panel;
    // A back colour unlike the window background is needed here, since Look would otherwise report
    // W for a greyed cell.
    panel.setBackColor(OleColor::FromRgb(200, 210, 220));
    panel.setLedStatus(0x7F);
    panel.setEnabledPanel(false);
    EXPECT_EQ(Look(panel, 7), "PPPPPPP");
    // isEnabled is also false below a disabled parent, so this holds whether the panel disables
    // the labels themselves or just their frame.
    for (const char* name : {"frmQDX_P", "Label0", "Label4", "lblTempAir", "lblWindSpeed"})
        EXPECT_FALSE(panel.Child(QLatin1String(name))->isEnabled()) << name;
    // A status that arrives while the panel is disabled is kept but not shown. Enabling then
    // paints 0x01, the latest status, and not the earlier 0x7F.
    panel.setLedStatus(0x01);
    EXPECT_EQ(Look(panel, 7), "PPPPPPP");
    panel.setEnabledPanel(true);
    EXPECT_EQ(Look(panel, 7), "RWWWWWW");
    EXPECT_TRUE(panel.Child("lblWindSpeed")->isEnabled());
}

TEST(ModulePanelTest, ColoursReachEveryLabelButNotTheCells) {
    ctrlViewVariableQDX_M panel;
    panel.setLedStatus(1);
    // OLE colours hold red in the lowest byte: 0x00336699 is red 0x99, green 0x66, blue 0x33.
    panel.setBackColor(0x00336699);
    panel.setForeColor(0x00FFFFFF);
    for (const char* name :
         {"Label0", "Label1", "Label2", "Label3", "lblTempCh1", "lblTempCh2", "lblDigInput"}) {
        EXPECT_EQ(panel.ChildLabel(QLatin1String(name))->BackColor(), 0x00336699u) << name;
        EXPECT_EQ(panel.ChildLabel(QLatin1String(name))->ForeColor(), 0x00FFFFFFu) << name;
    }
    // The bar behind the cells follows the panel's back colour, while the cells keep the colours
    // of their status.
    EXPECT_EQ(Back(panel.Child("picLedBar")), OleColor::ToQColor(0x00336699));
    EXPECT_EQ(Look(panel, 8), "RWWWWWWW");
}

TEST(ModulePanelTest, ValueTextsTakeTheirHeadAndCaptionsShowItAsItStands) {
    ctrlViewVariableQDX_P panel;
    panel.setBackColor(0x00102030);
    panel.setForeColor(0x00405060);
    // The head between the # signs colours this one label: B is the back colour and C the text
    // colour, each with three decimal digits for red, green and blue. B255000000 is pure red,
    // 0x000000FF as an OLE colour, and the text starts after the second #.
    panel.setWindSpeed(QStringLiteral("#B255000000C255255255#3.4 m/s"));
    CaptionLabel* wind = panel.ChildLabel("lblWindSpeed");
    EXPECT_EQ(wind->text(), "3.4 m/s");
    EXPECT_EQ(wind->BackColor(), 0x000000FFu);
    EXPECT_EQ(wind->ForeColor(), 0x00FFFFFFu);
    // Text without a head leaves the colours alone, so the red of the previous value stays.
    panel.setWindSpeed(QStringLiteral("3.5 m/s"));
    EXPECT_EQ(wind->BackColor(), 0x000000FFu);
    // 999 in the red place stands for the panel's own colour, which brings back 0x00102030 and
    // 0x00405060.
    panel.setWindSpeed(QStringLiteral("#B999000000C999000000#3.6 m/s"));
    EXPECT_EQ(wind->text(), "3.6 m/s");
    EXPECT_EQ(wind->BackColor(), 0x00102030u);
    EXPECT_EQ(wind->ForeColor(), 0x00405060u);
    // A head that cannot be read must not throw, and the new text is dropped with it: the label
    // still shows 3.6.
    EXPECT_NO_THROW(panel.setWindSpeed(QStringLiteral("#F1x#3.7 m/s")));
    EXPECT_EQ(wind->text(), "3.6 m/s");

    // Captions are not parsed, so the head that reset the value's colours above stays readable as
    // plain text.
    panel.setCaptionTempAir(QStringLiteral("#B999000000C999000000#Air"));
    EXPECT_EQ(panel.ChildLabel("Label2")->text(), "#B999000000C999000000#Air");
    panel.setCaption(QStringLiteral("QDX-P (Pos. 3)"));
    EXPECT_EQ(panel.Frame()->title(), "QDX-P (Pos. 3)");
}

TEST(ModulePanelTest, FontSizeReachesEveryLabelButTheCellsAndKeepsThemBold) {
    ctrlViewVariableQDX_M panel;
    const QFont led = panel.Led(0)->font();
    panel.setFontSize(10);
    for (const char* name : {"frmQDX_M", "Label0", "Label3", "lblTempCh1", "lblDigInput"}) {
        EXPECT_EQ(panel.Child(QLatin1String(name))->font().pointSize(), 10) << name;
        EXPECT_TRUE(panel.Child(QLatin1String(name))->font().bold()) << name;
    }
    EXPECT_EQ(panel.Led(0)->font(), led);
    struct Case {
        double set;
        qint16 read;
    };
    // A size with a fraction reads back as a whole number, and these halves go to the even
    // neighbour: 8.5 reads 8 and 10.5 reads 10, where rounding halves up would give 9 and 11.
    for (const Case& c : {Case{9.75, 10}, Case{8.5, 8}, Case{10.5, 10}, Case{7.25, 7}}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(c.set);
        panel.setFont_(font);
        EXPECT_EQ(panel.FontSize(), c.read) << c.set;
    }
    // The font handed to setFont_ was not bold, so the bold seen here is kept by the panel.
    EXPECT_TRUE(panel.Child("Label0")->font().bold());
}

TEST(ModulePanelTest, InputFunctionAndModelCodeArrangeTheLines) {
    ctrlViewVariableQDX_M master;
    // This panel is not shown, so isVisible would be false for its children whatever the layout.
    // isHidden looks at the child's own flag instead.
    EXPECT_FALSE(master.Child("Label1")->isHidden());
    EXPECT_TRUE(master.Child("lblDigInput")->isHidden());
    // Function 0 swaps the temperature lines for the digital input, and function 2 swaps them
    // back, so a change of function must also undo what the previous one hid.
    master.setFunctInputChannel(0);
    EXPECT_TRUE(master.Child("lblTempCh1")->isHidden());
    EXPECT_TRUE(master.Child("Label2")->isHidden());
    EXPECT_FALSE(master.Child("Label3")->isHidden());
    master.setFunctInputChannel(2);
    EXPECT_FALSE(master.Child("lblTempCh2")->isHidden());
    EXPECT_TRUE(master.Child("Label3")->isHidden());

    // labelTop is the top edge of Label0 in twips; the three flags tell whether the LED cells, the
    // temperature and the digital input can be seen.
    struct Case {
        qint32 code;
        int labelTop;
        bool cells;
        bool temperature;
        bool input;
    };
    ctrlViewQDX_M_L panel;
    panel.show();
    // The codes run on one panel, so a row also checks that the layout before it is undone. 0x4311
    // hides all three parts and puts Label0 at 360 twips, 24 pixels at 96 dpi; 0x4411 must bring
    // everything back to 30. 0x1234 is laid out like 0x4511.
    for (const Case& c : {Case{0x4311, 360, false, false, false}, Case{0x4411, 30, true, true, true},
                          Case{0x4511, 30, true, true, false}, Case{0x1234, 30, true, true, false}}) {
        panel.setModulo_QDX_M(c.code);
        EXPECT_EQ(panel.Modulo_QDX_M(), c.code);
        EXPECT_EQ(panel.Child("Label0")->y(), Twips::ToPixels(c.labelTop, panel.logicalDpiY())) << c.code;
        EXPECT_EQ(panel.Led(3)->isVisible(), c.cells) << c.code;
        EXPECT_EQ(panel.Child("lblTemp")->isVisible(), c.temperature) << c.code;
        EXPECT_EQ(panel.Child("lblDigInput")->isVisible(), c.input) << c.code;
    }
}

// The caption of the digital-input line is the visible label left of its value, on its row.
TEST(ModulePanelTest, BothMasterPanelsShowTheDigitalInputLineTheyAreGiven) {
    // The two panels reach the digital input by different properties, one by a model code and the
    // other by an input function.
    ctrlViewQDX_M_L byModel;
    byModel.setModulo_QDX_M(0x4411);
    ctrlViewVariableQDX_M byFunction;
    byFunction.setFunctInputChannel(0);
    for (MasterPanel* panel : std::initializer_list<MasterPanel*>{&byModel, &byFunction}) {
        panel->show();
        panel->setCaptionDigInput(QStringLiteral("Contatto porta:"));
        panel->setDigInput(QStringLiteral("OFF"));
        const QWidget* value = panel->Child("lblDigInput");
        EXPECT_EQ(panel->ChildLabel("lblDigInput")->text(), "OFF") << panel->metaObject()->className();
        QStringList captions;
        // Looks for the caption by position, not by name, so the panels may keep it in different
        // labels. Comparing the whole list fails both when the caption is missing and when another
        // label shows on the same row.
        for (const CaptionLabel* label : panel->findChildren<CaptionLabel*>())
            if (label != value && label->isVisible() && label->y() == value->y() && label->x() < value->x())
                captions << label->text();
        EXPECT_EQ(captions, QStringList{"Contatto porta:"}) << panel->metaObject()->className();
    }
}

TEST(ModulePanelTest, SavedPropertiesLeaveOutDefaultsAndReadBack) {
    ctrlViewVariableQDX_M fresh;
    // QVariantMap sorts its keys, so the expected lists are alphabetical and do not follow the
    // order of the setters.
    EXPECT_EQ(fresh.WriteProperties().keys(), QStringList({"FontName", "FontSize"}));

    ctrlViewVariableQDX_P saved;
    saved.setBackColor(0x00010203);
    saved.setEnabledPanel(false);
    saved.setFontSize(11);
    saved.setFontBold(true);
    const QVariantMap bag = saved.WriteProperties();
    EXPECT_EQ(bag.keys(), QStringList({"BackColor", "Enabled", "FontBold", "FontName", "FontSize"}));

    ctrlViewVariableQDX_P loaded;
    const QFont childFont = loaded.Child("Label0")->font();
    loaded.ReadProperties(bag);
    // Writing the loaded panel again must give an equal map, which covers the saved properties in
    // one comparison.
    EXPECT_EQ(loaded.WriteProperties(), bag);
    EXPECT_FALSE(loaded.Child("lblTempAir")->isEnabled());
    EXPECT_EQ(loaded.ChildLabel("Label3")->BackColor(), 0x00010203u);
    // Loading fonts leaves the children's fonts alone.
    EXPECT_EQ(loaded.Child("Label0")->font(), childFont);
}

TEST(ModulePanelTest, ScreenshotOfEveryPanelEnabledAndDisabled) {
    for (bool enabled : {true, false}) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // Adding a panel to the layout makes it a child of window, which deletes it at the end of
        // the pass.
        auto add = [column, enabled](ModulePanel* panel) {
            panel->setFontSize(10);
            // Bits 0, 2 and 4, so lit and dark cells alternate.
            panel->setLedStatus(0x15);
            panel->setEnabledPanel(enabled);
            column->addWidget(panel);
        };
        auto* master = new ctrlViewVariableQDX_M;
        master->setTempCh1(QStringLiteral("#B255000000C255255255#61.5 °C"));
        add(master);
        auto* input = new ctrlViewVariableQDX_M;
        input->setFunctInputChannel(0);
        input->setCaption(QStringLiteral("QDX-M (Firmware version: 2.10)"));
        add(input);
        auto* environment = new ctrlViewVariableQDX_P;
        environment->setCaption(QStringLiteral("QDX-P (Pos. 2)"));
        add(environment);
        add(new ctrlViewVariableQDX_M_Lite);
        add(new ctrlViewVariableQDX_P_Lite);
        for (qint32 code : {0x4311, 0x4511, 0x4411}) {
            auto* lite = new ctrlViewQDX_M_L;
            lite->setModulo_QDX_M(code);
            add(lite);
        }
        window.show();
        // Two names, so the disabled pass does not overwrite the picture of the enabled one.
        const QString path = SaveScreenshot(window, enabled ? QStringLiteral("ModulePanels")
                                                            : QStringLiteral("ModulePanelsDisabled"));
        EXPECT_TRUE(QFile::exists(path));
    }
}

} // namespace
