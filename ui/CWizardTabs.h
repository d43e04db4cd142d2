#pragma once

#include "common/ICopyClass.h"
#include "ui/IWizardTabs.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Runs a chain of modal pages as one wizard: two or more pages one at a time
// with Back, Next, End and Cancel; one page as an OK/Cancel dialog. The data
// objects receive the pages' values only at End or OK.
//
// Add mode: the caller adds each page with its data object. Create mode: an
// IWizardTabs object hands over its own collections and answers the hooks.
// The events reach the owner first, then the implementor's hook of the same
// name with the index as the handlers left it.
class CWizardTabs : public QObject {
    Q_OBJECT
public:
    enum Mode { NoMode, AddMode, CreateMode };

    explicit CWizardTabs(QObject* parent = nullptr);
    ~CWizardTabs() override;

    qint32 CountDialogs() const;
    QString FileName() const { return m_FileName; }
    void setFileName(const QString& name);
    QString Caption() const { return m_Caption; }
    void setCaption(const QString& caption) { m_Caption = caption; }
    // A program icon resource id; -1: the pages keep their own icons.
    void setIcon(qint16 id) { m_Icon = id; }
    void setShortcutToEnd(bool on) { m_ShortcutToEnd = on; }
    ICopyClass* PointerClass(const QString& s) const;

    // Data none: the page is paired with the default data object, without key.
    void Add(IWizardPage* DlgTab, ICopyClass* Data);
    void Create(IWizardTabs* c);
    void RemoveAll();
    // 0: ended with End or OK, the data objects hold the pages' values.
    // 1: cancelled (or no page), the data objects are untouched.
    qint32 Start();
    void SaveData(const QString& NomeFile);
    // Every data object in turn: a settings key that cannot be read is traced
    // once and the object keeps its value; the load never stops the wizard.
    void LoadData(const QString& NomeFile);
    void SaveDataInADORS(const QVariant& v);
    void LoadDataFromADORS(const QVariant& v);

signals:
    void BeforeShowTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName);
    void AfterShowNextTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName);
    void AfterShowBackTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName);

private:
    qint32 RunOnePage();
    qint32 RunPages();
    // Raises the event (forward or back) until the handlers leave the index alone.
    void Settle(qint16& index, bool forward);
    void ShowPage(IWizardPage& page);
    void AlignPage(IWizardPage& page);
    void CopyIn();
    void CopyOut();
    void ForEachData(const std::function<void(ICopyClass&)>& action);
    qint16 Bounded(qint32 index) const;
    QString ClassNameAt(qint16 index) const;
    IWizardTabs& Implementor();

    Mode m_Mode = NoMode;
    WizardPages m_OwnPages;
    WizardData m_OwnData;
    WizardPages* m_Pages = nullptr;
    WizardData* m_Data = nullptr;
    IWizardTabs* m_Implementor = nullptr;
    std::unique_ptr<IWizardTabs> m_EmptyImplementor;
    QString m_FileName;
    QString m_Caption;
    qint16 m_Icon = -1;
    bool m_ShortcutToEnd = false;
    // The frames' shared left edge and bottom line in pixels; none until the
    // first page of a run is placed.
    std::optional<QPoint> m_SavedEdges;
    ICopyClass m_DefaultData;
};
