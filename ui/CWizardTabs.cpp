/*
 * Runs the pages in a loop that shows one modal page, reads which button closed it and turns that
 * into the next index. m_Pages and m_Data point either to the object's own collections or to the
 * implementor's, so Start and the loop need not know the mode. Page i and data object i belong
 * together, counted from 1. Start checks that the counts agree, CopyIn hands the data to the
 * pages, the handlers may move the index, and CopyOut runs only after End or OK.
 */
#include "ui/CWizardTabs.h"

#include "common/CKeyReader.h"
#include "common/CTraceCode.h"
#include "ui/FramePlacer.h"
#include "ui/IWizardPage.h"
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>
#include <algorithm>

CWizardTabs::CWizardTabs(QObject* parent) : QObject(parent) {}

// In Create mode this still walks the implementor's collections, so they must outlive this object.
CWizardTabs::~CWizardTabs() {
    RemoveAll();
}

qint32 CWizardTabs::CountDialogs() const {
    return m_Pages ? m_Pages->Count() : 0;
}

// Reaches only the data objects present now; one added later does not get the name from here.
void CWizardTabs::setFileName(const QString& name) {
    m_FileName = name;
    ForEachData([&](ICopyClass& data) { data.setFileName(name); });
}

ICopyClass* CWizardTabs::PointerClass(const QString& s) const {
    return m_Data ? m_Data->Item(s) : nullptr;
}

void CWizardTabs::Add(IWizardPage* DlgTab, ICopyClass* Data) {
    g_Trace->BugAssert(
        m_Mode == NoMode || m_Mode == AddMode,
        QStringLiteral("La classe CWizardTabs non può usare contemporaneamente i metodi Create() e Add()"));
    m_Mode = AddMode;
    m_Pages = &m_OwnPages;
    m_Data = &m_OwnData;
    // Pages without data share the one default object, which keeps both collections equally long,
    // as Start demands.
    if (!Data) {
        m_OwnPages.Add(DlgTab);
        m_OwnData.Add(&m_DefaultData);
        return;
    }
    const QString key = Data->ClassName();
    // Two data objects under one key cannot be told apart by the handlers.
    g_Trace->BugAssert(key.isEmpty() || m_OwnData.Find(key) == 0,
                       QStringLiteral("CWizardTabs.Add: ClassName \"%1\" già presente").arg(key));
    m_OwnPages.Add(DlgTab, key);
    m_OwnData.Add(Data, key);
}

void CWizardTabs::Create(IWizardTabs* c) {
    g_Trace->BugAssert(
        m_Mode == NoMode || m_Mode == CreateMode,
        QStringLiteral("La classe CWizardTabs non può usare contemporaneamente i metodi Add() e Create()"));
    m_Mode = CreateMode;
    // With a null c both collections are null, CountDialogs gives 0 and Start returns 1.
    m_Implementor = c;
    m_Pages = c ? c->CollTab() : nullptr;
    m_Data = c ? c->CollData() : nullptr;
}

// Each page is unloaded before it leaves the collection. The mode stays as it was, so an emptied
// wizard still accepts only the one of Add and Create it was used with.
void CWizardTabs::RemoveAll() {
    if (m_Pages)
        while (m_Pages->Count() > 0) {
            m_Pages->Item(1)->Unload();
            m_Pages->Remove(1);
        }
    if (m_Data)
        m_Data->Clear();
}

// Never null: in Add mode a plain IWizardTabs, made at the first call and kept, answers the hooks,
// so the callers need no check.
IWizardTabs& CWizardTabs::Implementor() {
    if (m_Implementor)
        return *m_Implementor;
    if (!m_EmptyImplementor)
        m_EmptyImplementor = std::make_unique<IWizardTabs>();
    return *m_EmptyImplementor;
}

qint32 CWizardTabs::Start() {
    const qint32 count = CountDialogs();
    // Pages and data objects must pair up; without pages there is nothing to run.
    if (count == 0 || !m_Data || m_Data->Count() != count)
        return 1;
    return count == 1 ? RunOnePage() : RunPages();
}

// A single page raises no events and calls no hooks; an answer other than RetEnd leaves the data
// objects as they were.
qint32 CWizardTabs::RunOnePage() {
    IWizardPage& page = *m_Pages->Item(1);
    CopyIn();
    page.setFormType(IWizardPage::DialogForm);
    m_SavedEdges.reset();
    ShowPage(page);
    if (page.ButtonRet() != IWizardPage::RetEnd)
        return 1;
    CopyOut();
    return 0;
}

qint32 CWizardTabs::RunPages() {
    const qint32 count = CountDialogs();
    m_Pages->Item(1)->setFirstTab(true);
    m_Pages->Item(count)->setLastTab(true);
    qint16 index = 1;
    m_SavedEdges.reset();
    // Before the first Settle, so that the handlers of the first event meet pages that already
    // have their data.
    CopyIn();
    Settle(index, true);
    for (;;) {
        emit BeforeShowTabs(index, *m_Pages, ClassNameAt(index));
        // Bounded here too, since the hook's ClassNameAt looks the index up in the collection.
        index = Bounded(index);
        Implementor().BeforeShowTabs(index, *m_Pages, ClassNameAt(index));
        index = Bounded(index);

        IWizardPage& page = *m_Pages->Item(index);
        page.setShortcutToEnd(m_ShortcutToEnd);
        ShowPage(page);
        switch (page.ButtonRet()) {
        case IWizardPage::RetNext:
            // Only Next carries the page's flag on to the following pages; after Back the wizard's
            // own value is handed out again.
            m_ShortcutToEnd = page.ShortcutToEnd();
            Implementor().ButtonNext(index, *m_Pages, *m_Data);
            // Next on the last page stays there: with 3 pages, 3 + 1 is bounded to 3 and the page
            // is shown again.
            index = Bounded(index + 1);
            Settle(index, true);
            break;
        case IWizardPage::RetBack:
            Implementor().ButtonBack(index, *m_Pages, *m_Data);
            index = Bounded(index - 1);
            Settle(index, false);
            break;
        case IWizardPage::RetCancel:
            return 1;
        case IWizardPage::RetEnd:
            // The hook runs before CopyOut, so the pages' values are not yet in the data objects.
            Implementor().ButtonOk(index, *m_Pages, *m_Data);
            CopyOut();
            return 0;
        // An unknown answer shows the same page again, after a new BeforeShowTabs.
        default:
            break;
        }
    }
}

// With index 2 and a handler that answers 3, the event is raised again for 3, and the loop ends
// once 3 is left alone. The event and the hook are judged together: 2 to 3 and back to 2 counts as
// unchanged. Handlers must come to rest on one index, or the loop goes on.
void CWizardTabs::Settle(qint16& index, bool forward) {
    for (;;) {
        qint16 work = index;
        if (forward)
            emit AfterShowNextTabs(work, *m_Pages, ClassNameAt(work));
        else
            emit AfterShowBackTabs(work, *m_Pages, ClassNameAt(work));
        // A handler's index outside the pages is taken as the nearest page.
        work = Bounded(work);
        if (forward)
            Implementor().AfterShowNextTabs(work, *m_Pages, ClassNameAt(work));
        else
            Implementor().AfterShowBackTabs(work, *m_Pages, ClassNameAt(work));
        work = Bounded(work);
        if (work == index)
            return;
        index = work;
    }
}

// Needs at least one page, as clamp requires its upper limit not to be below 1; Start sees to
// that. With 3 pages, 0 gives 1 and 5 gives 3.
qint16 CWizardTabs::Bounded(qint32 index) const {
    return static_cast<qint16>(std::clamp<qint32>(index, 1, CountDialogs()));
}

QString CWizardTabs::ClassNameAt(qint16 index) const {
    return m_Data->Item(index)->ClassName();
}

void CWizardTabs::ShowPage(IWizardPage& page) {
    QWidget* window = page.Window();
    window->setWindowTitle(m_Caption);
    if (m_Icon != -1)
        window->setWindowIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(m_Icon)));
    // Placed before ShowModal, which returns only when the page is closed.
    AlignPage(page);
    page.ShowModal();
}

void CWizardTabs::AlignPage(IWizardPage& page) {
    QWidget* window = page.Window();
    // Frames, the window manager's decorations included.
    const auto frame = [](QWidget* w) { return w->size().grownBy(FramePlacer::Margins(*w)); };
    if (!m_SavedEdges) {
        // The first page centred across, the tallest page from top to bottom.
        QSize first = frame(window);
        for (qint32 i = 1; i <= CountDialogs(); ++i)
            first.setHeight(std::max(first.height(), frame(m_Pages->Item(i)->Window()).height()));
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const QRect centred = WindowPlacement::Centred(first, area);
        // QRect::bottom() is top + height - 1, hence the + 1. With top 134 and height 500 the line
        // is 634, and a frame 400 high then starts at 234.
        m_SavedEdges = QPoint(centred.left(), centred.bottom() + 1);
    }
    const QPoint edges = *m_SavedEdges;
    FramePlacer::Place(*window, [edges](const QSize& size) {
        return QRect(QPoint(edges.x(), edges.y() - size.height()), size);
    });
}

// Indexes the pages by the data count, which is valid only because Start has compared the two
// counts.
void CWizardTabs::CopyIn() {
    for (qint32 i = 1; i <= m_Data->Count(); ++i)
        m_Pages->Item(i)->SetData(*m_Data->Item(i));
}

void CWizardTabs::CopyOut() {
    for (qint32 i = 1; i <= m_Data->Count(); ++i)
        m_Pages->Item(i)->GetData(*m_Data->Item(i));
}

void CWizardTabs::SaveData(const QString& NomeFile) {
    ForEachData([&](ICopyClass& data) { data.SaveData(NomeFile); });
}

void CWizardTabs::LoadData(const QString& NomeFile) {
    ForEachData([&](ICopyClass& data) { CKeyReader::LoadTraced(data, NomeFile); });
}

// In Create mode the implementor does the whole transfer and the data objects are not called from
// here.
void CWizardTabs::SaveDataInADORS(const QVariant& v) {
    if (m_Mode == CreateMode)
        Implementor().SaveDataInADORS(v);
    else
        ForEachData([&](ICopyClass& data) { data.SaveDataInADORS(v); });
}

void CWizardTabs::LoadDataFromADORS(const QVariant& v) {
    if (m_Mode == CreateMode)
        Implementor().LoadDataFromADORS(v);
    else
        ForEachData([&](ICopyClass& data) { data.LoadDataFromADORS(v); });
}

void CWizardTabs::ForEachData(const std::function<void(ICopyClass&)>& action) {
    if (m_Data)
        for (qint32 i = 1; i <= m_Data->Count(); ++i)
            action(*m_Data->Item(i));
}
