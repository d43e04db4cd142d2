/*
 * Exercises LabelExIXA through its public properties and checks the effect both in the values it
 * reports and on the inner QLabel that does the drawing. A caption head changes colours, font and
 * alignment before the remaining text becomes the caption. Other tests cover properties that are
 * stored without changing the picture, a save and load round trip through a property map, mouse
 * input passed on from the inner label, and a rendered window.
 */
#include "displaycontrols/LabelExIXA.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Reads the colour from the inner label's palette, so a test sees what is drawn and not just the
// stored property.
QColor TextColour(const LabelExIXA& label) {
    return label.InnerLabel()->palette().color(QPalette::WindowText);
}

QColor BackColour(const LabelExIXA& label) {
    return label.InnerLabel()->palette().color(QPalette::Window);
}

TEST(LabelExIXATest, ANewLabelShowsLabel1WithBlackDefaults) {
    LabelExIXA label;
    EXPECT_EQ(label.Caption(), "Label1");
    EXPECT_EQ(label.ForeColorDefault(), 0u);
    EXPECT_EQ(label.BackColorDefault(), 0u);
    EXPECT_EQ(label.BorderStyle(), 1);
    label.resize(240, 60);
    label.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so the inner label's
    // size is checked after show().
    EXPECT_EQ(label.InnerLabel()->geometry(), QRect(0, 0, 240, 60));
}

TEST(LabelExIXATest, CaptionExColoursTheLabelAndShowsTheRest) {
    LabelExIXA label;
    label.setForeColorDefault(0x00336699);
    label.setBackColorDefault(0x00CCEEFF);
    QSignalSpy changed(&label, &LabelExIXA::PropertyChanged);

    // Red is the lowest byte of these colour values, so 255000000 becomes 0x000000FF.
    label.setCaptionEx(QStringLiteral("#B255000000C255255255#3"));
    EXPECT_EQ(label.Caption(), "3");
    EXPECT_EQ(label.ForeColor(), 0x00FFFFFFu);
    EXPECT_EQ(label.BackColor(), 0x000000FFu);
    EXPECT_EQ(TextColour(label), QColor(255, 255, 255));
    EXPECT_EQ(BackColour(label), QColor(255, 0, 0));
    ASSERT_FALSE(changed.isEmpty());
    // The caption's notice comes last, after those for the colours in the head.
    EXPECT_EQ(changed.last().at(0).toString(), "Caption");

    // Without a head only the caption changes: the colours stay.
    label.setCaptionEx(QStringLiteral("4"));
    EXPECT_EQ(label.Caption(), "4");
    EXPECT_EQ(label.ForeColor(), 0x00FFFFFFu);

    // A leading 999 brings back the defaults set at the top of this test.
    label.setCaptionEx(QStringLiteral("#B999000000C999000000#5"));
    EXPECT_EQ(label.Caption(), "5");
    EXPECT_EQ(label.ForeColor(), 0x00336699u);
    EXPECT_EQ(label.BackColor(), 0x00CCEEFFu);
    // The default 0x00336699 holds blue 0x33, green 0x66 and red 0x99, so the QColor lists the
    // parts the other way round.
    EXPECT_EQ(TextColour(label), QColor(0x99, 0x66, 0x33));

    label.setCaptionEx(QStringLiteral("#F14S1A2#Big"));
    EXPECT_FLOAT_EQ(label.FontSize(), 14.0f);
    EXPECT_TRUE(label.FontBold());
    EXPECT_EQ(label.Alignment(), 2);
    EXPECT_TRUE(label.InnerLabel()->alignment() & Qt::AlignHCenter);
}

TEST(LabelExIXATest, AHeadThatFailsLeavesTheCaptionAndReachesTheCaller) {
    LabelExIXA label;
    label.setCaption(QStringLiteral("before"));
    try {
        // The size is applied before bold although S1 stands first; 1x is no number, so the error
        // comes before bold or the caption is touched.
        label.setCaptionEx(QStringLiteral("#S1F1x#x"));
        ADD_FAILURE() << "no error raised";
    } catch (const ProgramError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::TypeMismatch);
    }
    EXPECT_EQ(label.Caption(), "before");
    EXPECT_FALSE(label.FontBold());

    try {
        // Set directly, an alignment of 3 raises an error and the old value stays; in a caption
        // head the same A3 is passed over without one.
        label.setAlignment(3);
        ADD_FAILURE() << "no error raised";
    } catch (const ProgramError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::InvalidPropertyValue);
    }
    EXPECT_EQ(label.Alignment(), 0);
}

TEST(LabelExIXATest, ScaleMembersAreOnlyKept) {
    LabelExIXA label;
    label.resize(160, 30);
    label.setCaption(QStringLiteral("12.5 kW"));
    label.show();
    // Taken before the scale members change, so that an equal picture afterwards shows they have
    // no effect on drawing.
    const QImage before = label.grab().toImage();
    label.Scale_(1, 2, 300, 400);
    label.setScaleMode(3);
    label.setScaleWidth(300);
    label.setScaleLeft(-10);
    EXPECT_EQ(label.grab().toImage(), before);
    EXPECT_EQ(label.ScaleMode(), 3);
    EXPECT_FLOAT_EQ(label.ScaleLeft(), -10.0f);
}

TEST(LabelExIXATest, SavedPropertiesComeBackAndDefaultsAreNotWritten) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        LabelExIXA saved;
        saved.setEnabledLabel(enabled);
        saved.setCaption(QStringLiteral("Energy"));
        saved.setScaleWidth(12.5f);
        // A new label's default is 0, but the value that saving leaves out is 0x80000012. Setting
        // it here makes the two equal, so the key must be missing from the bag.
        saved.setForeColorDefault(0x80000012u);
        const QVariantMap bag = saved.WriteProperties();
        // False is the value left out for Enabled, so the key is written just for an enabled
        // label.
        EXPECT_EQ(bag.contains("Enabled"), enabled);
        EXPECT_FALSE(bag.contains("ForeColorDefault")) << "equal to its default";
        EXPECT_FALSE(bag.contains("ScaleMode"));
        EXPECT_TRUE(bag.contains("BorderStyle")) << "the design's single border is no default";

        LabelExIXA loaded;
        // The spy is attached before loading so that it would catch a notice sent by
        // ReadProperties.
        QSignalSpy changed(&loaded, &LabelExIXA::PropertyChanged);
        loaded.ReadProperties(bag);
        EXPECT_EQ(loaded.Enabled(), enabled);
        EXPECT_EQ(loaded.Caption(), "Energy");
        EXPECT_FLOAT_EQ(loaded.ScaleWidth(), 12.5f);
        EXPECT_EQ(loaded.BorderStyle(), 1);
        EXPECT_EQ(loaded.BackColor(), 0x8000000Fu);
        EXPECT_TRUE(changed.isEmpty()) << "loading gives no change notice";
    }
}

TEST(LabelExIXATest, MouseOnTheInnerLabelIsTheControlsOwn) {
    LabelExIXA label;
    label.resize(200, 40);
    label.show();
    QSignalSpy click(&label, &LabelExIXA::Click);
    QSignalSpy down(&label, &LabelExIXA::MouseDown);
    QSignalSpy up(&label, &LabelExIXA::MouseUp);
    // The click goes to the inner label while the spies listen to the outer control, so the events
    // must be passed on.
    QTest::mouseClick(label.InnerLabel(), Qt::LeftButton, Qt::ShiftModifier, QPoint(96, 20));
    EXPECT_EQ(click.count(), 1);
    ASSERT_EQ(down.count(), 1);
    // The first two arguments are both 1 for a left press with Shift held.
    EXPECT_EQ(down.at(0).at(0).value<qint16>(), 1);
    EXPECT_EQ(down.at(0).at(1).value<qint16>(), 1);
    // Coordinates in twips: 96 pixels are one inch at 96 dpi.
    EXPECT_FLOAT_EQ(down.at(0).at(2).toFloat(), 96.0f * 1440 / label.logicalDpiX());
    EXPECT_EQ(up.count(), 1);
}

TEST(LabelExIXATest, RendersFormattedCaptions) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const char* captions[] = {"#B255000000C255255255F16S1A2#ALARM 12.5", "#C000128000F12#Efficiency 96.1 %",
                              "Plain caption", "#A1B999000000C999000000#1234 kWh"};
    for (const char* caption : captions) {
        auto* label = new LabelExIXA(&window);
        // The defaults are set before the caption because its 999 groups take them: the fourth row
        // becomes black on white.
        label->setForeColorDefault(0);
        label->setBackColorDefault(0x00FFFFFF);
        label->setFontName(QStringLiteral("Liberation Sans"));
        label->setFontSize(12);
        label->setCaptionEx(QString::fromUtf8(caption));
        label->setMinimumSize(320, 34);
        layout->addWidget(label);
    }
    window.show();
    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The alarm row is drawn red behind its text.
    const QWidget* alarm = window.findChildren<LabelExIXA*>().first();
    // Six pixels in from the corner lies past the border, on the plain background of the row.
    const QPoint inside = alarm->geometry().topLeft() + QPoint(6, 6);
    EXPECT_EQ(QColor(image.pixel(inside)), QColor(255, 0, 0));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // QImage::save does not create folders, so this one must exist before the picture is written.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + QStringLiteral("/LabelExIXA.png")));
}

} // namespace
