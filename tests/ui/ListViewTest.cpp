/*
 * Drives CListView over a real QTreeWidget in a shown window and checks both sides: what the view
 * reports and what the tree then holds. Every test builds its own ListWindow, so rows and
 * selection do not carry over. Calls go in through the view, by record identifier, while clicks
 * and edits are made on the tree and must come back as the view's signals. Failing calls are run
 * through ErrorOf, which gives the error whose number is compared.
 */
#include "platform/ErrorNumber.h"
#include "platform/Twips.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestTrace.h"
#include "ui/CListView.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The window owns the tree as its Qt parent. The view is declared after the window and so is
// destroyed first, while the tree it was created on still exists; keep that order.
struct ListWindow {
    ListWindow() {
        list = new QTreeWidget(&window);
        list->setGeometry(0, 0, 420, 200);
        view.Create(list);
        view.AddColumn(QStringLiteral("Plant"), 50, CListView::AlignRight);
        view.AddColumn(QStringLiteral("Groups"), 30, CListView::AlignRight);
        view.AddColumn(QStringLiteral("Type"), 20, CListView::AlignCenter);
        window.resize(440, 220);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    QTreeWidget* list;
    CListView view;
};

TEST(ListViewTest, ColumnsTakeTheirShareOfTheVisibleWidthLessTheScrollBar) {
    ListWindow w;
    // The fixture asked for AlignRight on this column too, so left here shows that the view
    // overrides the request.
    EXPECT_EQ(w.list->headerItem()->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft)
        << "the first column is always left-aligned";
    EXPECT_EQ(w.list->headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(w.list->headerItem()->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    for (const int width : {420, 3000}) {
        SCOPED_TRACE(width);
        w.list->resize(width, 200);
        w.view.ResizeColumns();
        const int dpi = w.list->logicalDpiX();
        // Widths are computed in twips and the 20 px for the scroll bar come off first. With 400
        // px left at 96 dpi there are 6000 twips: 50 percent is 3000 twips or 200 px, then 120 px
        // and 80 px.
        const qint32 available = Twips::FromPixels(w.list->viewport()->width() - 20, dpi);
        const int shares[] = {50, 30, 20};
        int total = 0;
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(w.list->columnWidth(column), Twips::ToPixels(shares[column] * available / 100, dpi));
            total += w.list->columnWidth(column);
        }
        // Each column is rounded to pixels by itself, so the sum may miss the available width
        // slightly.
        EXPECT_NEAR(total, w.list->viewport()->width() - 20, 2);
    }
}

TEST(ListViewTest, RowsAreFoundByTheirRecordIdentifier) {
    ListWindow w;
    w.view.AddRow(QStringList{"North", "3", "RS485"}, 7);
    w.view.AddRow(QStringLiteral("South"), 12);
    ASSERT_EQ(w.view.TotalRow(), 2);
    EXPECT_EQ(CListView::ID(w.list->topLevelItem(0)), 7);
    // The identifier is kept as text with the suffix "=ID" in the first column's user data, and
    // ID() gets the number back from it.
    EXPECT_EQ(w.list->topLevelItem(0)->data(0, Qt::UserRole).toString(), "7=ID");
    EXPECT_EQ(w.list->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    QSignalSpy click(&w.view, &CListView::Click);
    w.view.setSelectID(12);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(w.view.SelectID(), 12);
    EXPECT_EQ(w.view.Text(), "South");
    w.view.setSelectID(12);
    EXPECT_EQ(click.count(), 1) << "the row already selected raises nothing";

    // Two texts on a row of three columns leave the third as it was.
    w.view.ModifyRow(QStringList{"North-East", "4"}, 7);
    EXPECT_EQ(w.list->topLevelItem(0)->text(0), "North-East");
    EXPECT_EQ(w.list->topLevelItem(0)->text(1), "4");
    EXPECT_EQ(w.list->topLevelItem(0)->text(2), "RS485");
    // SelectedRow in place of an identifier means the row selected now, here 12.
    w.view.ModifyRow(QStringLiteral("Southern"), CListView::SelectedRow);
    EXPECT_EQ(w.view.Text(), "Southern");

    // Each call must fail with its own number and leave both rows standing. The lambdas hold w by
    // reference and run only inside the loop below.
    struct Case {
        const char* what;
        std::function<void()> call;
        qint32 number;
    };
    const Case cases[] = {
        {"a second row 7", [&] { w.view.AddRow(QStringLiteral("Again"), 7); }, ErrorNumber::KeyNotUnique},
        {"modify a missing row", [&] { w.view.ModifyRow(QStringLiteral("x"), 99); }, ErrorNumber::ElementNotFound},
        {"remove a missing row", [&] { w.view.RemoveRow(99); }, ErrorNumber::ElementNotFound},
        {"select a missing row", [&] { w.view.setSelectID(99); }, ErrorNumber::ElementNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(c.call).number(), c.number);
        EXPECT_EQ(w.view.TotalRow(), 2);
    }

    w.view.RemoveRow(CListView::SelectedRow);
    EXPECT_EQ(w.view.TotalRow(), 1);
    // Qt may select a neighbour when the selected row goes, so the selection is cleared before
    // Text() is expected to fail.
    w.list->clearSelection();
    EXPECT_EQ(ErrorOf([&] { w.view.Text(); }).number(), ErrorNumber::ObjectNotSet);
    w.view.RemoveAllRow();
    EXPECT_EQ(w.view.TotalRow(), 0);
    EXPECT_EQ(w.list->columnCount(), 3);
    EXPECT_EQ(w.list->headerItem()->data(2, Qt::UserRole).toInt(), 20) << "the shares stay";
}

TEST(ListViewTest, ClicksAndLabelEditsArePassedOn) {
    TestTrace trace;
    ListWindow w;
    w.view.AddRow(QStringLiteral("North"), 1);
    w.view.AddRow(QStringLiteral("South"), 2);
    QSignalSpy click(&w.view, &CListView::Click);
    QSignalSpy doubleClick(&w.view, &CListView::DblClick);
    const QRect row = w.list->visualItemRect(w.list->topLevelItem(1));
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(w.view.SelectID(), 2);
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 180));
    EXPECT_EQ(click.count(), 1) << "beside the rows: no Click";
    // The handler ran for both clicks, but only the one on a row was passed on as Click.
    EXPECT_EQ(trace.lines().count("m_ListView_Click"), 2);
    // A double click follows the press of its first click.
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(w.list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(doubleClick.count(), 1);

    // The handler holds this flag by reference, so changing it later changes the answer to the
    // next edit.
    bool refuse = true;
    QObject::connect(&w.view, &CListView::AfterLabelEdit, [&](bool& cancel, QString& text) {
        cancel = refuse;
        text = text.trimmed();
    });
    // Setting an item's text makes the tree report a changed item, as a finished edit does. A
    // cancelled edit puts the old text back; an accepted one takes the text as the handler left
    // it, here trimmed.
    w.list->topLevelItem(0)->setText(0, QStringLiteral("Refused"));
    EXPECT_EQ(w.list->topLevelItem(0)->text(0), "North");
    refuse = false;
    w.list->topLevelItem(0)->setText(0, QStringLiteral("  Accepted "));
    EXPECT_EQ(w.list->topLevelItem(0)->text(0), "Accepted");
}

} // namespace
