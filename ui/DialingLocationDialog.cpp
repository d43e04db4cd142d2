/*
 * Keeps the list, the fields and the settings store in step through one cycle: a button's handler
 * writes to DialingSettings and then calls reload, which refills the list and, through the
 * selection, the fields, the preview and the button states. The list holds only names; the other
 * values are read from the store at each selection. Add and Change check the fields first. When a
 * check or a write fails, reload is not called, so the user's input stays and the status label
 * gives the reason.
 */
#include "ui/DialingLocationDialog.h"

#include "common/Global.h"
#include "platform/DialingSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Ids of the texts for LoadResString; DialledAs and NameTaken go through FormatResString, with the
// dialled number or the name filled in.
constexpr int Title = 1780;
constexpr int NameLabel = 1781;
constexpr int CountryCodeLabel = 1782;
constexpr int AreaCodeLabel = 1783;
constexpr int PrefixLabel = 1784;
constexpr int AddButton = 1785;
constexpr int ChangeButton = 1786;
constexpr int RemoveButton = 1787;
constexpr int CloseButton = 1788;
constexpr int DialledAs = 1789;
constexpr int NameTaken = 1795;
constexpr int CannotWrite = 1796;

// Ignores case, so "office" finds "Office"; null when no entry matches.
QListWidgetItem* FindItem(const QListWidget* list, const QString& name) {
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().compare(name, Qt::CaseInsensitive) == 0)
            return list->item(row);
    }
    return nullptr;
}
} // namespace

DialingLocationDialog::DialingLocationDialog(QWidget* parent, const QString& current, const QString& number)
    : PageWindow(parent), m_Number(number), m_List(new QListWidget(this)), m_Name(new QLineEdit(this)),
      m_CountryCode(new QLineEdit(this)), m_AreaCode(new QLineEdit(this)), m_Prefix(new QLineEdit(this)),
      m_Preview(new QLabel(this)), m_Status(new QLabel(this)),
      m_Add(new QPushButton(LoadResString(AddButton), this)),
      m_Change(new QPushButton(LoadResString(ChangeButton), this)),
      m_Remove(new QPushButton(LoadResString(RemoveButton), this)) {
    setObjectName(QStringLiteral("DialingLocationDialog"));
    setWindowTitle(LoadResString(Title));
    m_List->setObjectName(QStringLiteral("lstLocations"));
    m_Name->setObjectName(QStringLiteral("txtName"));
    m_CountryCode->setObjectName(QStringLiteral("txtCountryCode"));
    m_AreaCode->setObjectName(QStringLiteral("txtAreaCode"));
    m_Prefix->setObjectName(QStringLiteral("txtPrefix"));
    m_Preview->setObjectName(QStringLiteral("lblPreview"));
    m_Status->setObjectName(QStringLiteral("lblStatus"));
    m_Add->setObjectName(QStringLiteral("cmdAdd"));
    m_Change->setObjectName(QStringLiteral("cmdChange"));
    m_Remove->setObjectName(QStringLiteral("cmdRemove"));
    m_Status->setWordWrap(true);
    m_Preview->setVisible(!m_Number.isEmpty());

    // The fields and the list keep their room beside the longer labels of some editions.
    const int fieldWidth = m_Name->fontMetrics().averageCharWidth() * 24;
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_List, m_Name, m_CountryCode, m_AreaCode, m_Prefix})
        field->setMinimumWidth(fieldWidth);
    auto* form = new QFormLayout;
    form->addRow(LoadResString(NameLabel), m_Name);
    form->addRow(LoadResString(CountryCodeLabel), m_CountryCode);
    form->addRow(LoadResString(AreaCodeLabel), m_AreaCode);
    form->addRow(LoadResString(PrefixLabel), m_Prefix);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_Add);
    buttons->addWidget(m_Change);
    buttons->addWidget(m_Remove);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    right->addWidget(m_Preview);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_List);
    top->addLayout(right);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setText(LoadResString(CloseButton));
    close->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmdClose"));
    // Why a location is refused, across the window: room for two lines at the start.
    m_Status->setMinimumHeight(2 * m_Status->fontMetrics().lineSpacing());
    auto* layout = new QVBoxLayout(this);
    // A fixed size as the program's other windows have, which follows what it shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(m_Status);
    layout->addWidget(close);

    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_List, &QListWidget::currentItemChanged, this, &DialingLocationDialog::showSelected);
    connect(m_Add, &QPushButton::clicked, this, &DialingLocationDialog::addLocation);
    connect(m_Change, &QPushButton::clicked, this, &DialingLocationDialog::changeLocation);
    connect(m_Remove, &QPushButton::clicked, this, &DialingLocationDialog::removeLocation);
    connect(m_Prefix, &QLineEdit::textChanged, this, &DialingLocationDialog::updatePreview);
    // Last, once the connections stand: selecting an entry fills the fields through
    // currentItemChanged.
    reload(current);
}

// Deletes the list's items, so an item pointer taken before this call must not be used after it.
void DialingLocationDialog::reload(const QString& select) {
    m_List->clear();
    for (const DialingSettings::Location& location : DialingSettings::locations())
        m_List->addItem(location.Name);
    // When no entry matches, nothing is selected and no signal can be relied on, so showSelected
    // is called directly to reset the fields and buttons.
    if (QListWidgetItem* item = FindItem(m_List, select))
        m_List->setCurrentItem(item);
    else
        showSelected();
}

void DialingLocationDialog::showSelected() {
    const QListWidgetItem* item = m_List->currentItem();
    const DialingSettings::Location shown =
        item != nullptr ? DialingSettings::findLocation(item->text()) : DialingSettings::Location();
    m_Name->setText(shown.Name);
    m_CountryCode->setText(shown.CountryCode);
    m_AreaCode->setText(shown.AreaCode);
    m_Prefix->setText(shown.OutsideLinePrefix);
    // A message about the former entry must not stand beside the new one; this also clears it
    // after a successful write.
    m_Status->clear();
    // Needed although the prefix field is connected: textChanged stays silent when the new prefix
    // equals the old one, as when two locations share it.
    updatePreview();
    updateButtons();
}

// The minimum height only grows. If two lines take 32 pixels and a text needs 48, it becomes 48
// and stays so for shorter texts, and the window does not jump back.
void DialingLocationDialog::showStatus(const QString& text) {
    m_Status->setText(text);
    // A longer text (a long name in it) makes the window taller, never cut.
    m_Status->setMinimumHeight(
        std::max(m_Status->minimumHeight(), m_Status->heightForWidth(m_Status->width())));
}

// Prefix "0" and number "12 34" give "01234". Only plain spaces are dropped; other separators
// stay. The prefix is taken as typed, before it is stored.
void DialingLocationDialog::updatePreview() {
    QString dialled = m_Prefix->text() + m_Number;
    dialled.remove(u' ');
    m_Preview->setText(FormatResString(DialledAs, dialled));
}

void DialingLocationDialog::updateButtons() {
    const QListWidgetItem* item = m_List->currentItem();
    m_Change->setEnabled(item != nullptr);
    // The default location, while it is not stored, has nothing to remove;
    // once stored (changed, or kept when another is added) it stays listed
    // until the user removes it.
    m_Remove->setEnabled(item != nullptr && DialingSettings::isStored(item->text()));
}

// The values go by position, so their order must match that of the location's members. Trimming
// makes " Home " and "Home" the same name for the checks and the store.
DialLinkObj::DialingLocation DialingLocationDialog::fields() const {
    return {m_Name->text().trimmed(), m_CountryCode->text().trimmed(), m_AreaCode->text().trimmed(),
            m_Prefix->text().trimmed()};
}

// `except` is the entry being edited, which may keep its name: with "Home" as the exception "HOME"
// is free, while the name of another listed entry is taken.
bool DialingLocationDialog::nameTaken(const QString& name, const QString& except) const {
    if (name.compare(except, Qt::CaseInsensitive) == 0)
        return false;
    return FindItem(m_List, name) != nullptr;
}

// The name is compared only when the location passes its own check, so one problem is shown at a
// time. With none, the empty text clears an earlier message.
bool DialingLocationDialog::fieldsValid(const QString& except) {
    const DialingSettings::Location location = fields();
    QString problem = DialingSettings::check(location);
    if (problem.isEmpty() && nameTaken(location.Name, except))
        problem = FormatResString(NameTaken, location.Name);
    showStatus(problem);
    return problem.isEmpty();
}

void DialingLocationDialog::addLocation() {
    // A new entry has no former name to exempt, so a name already in the list is refused.
    if (!fieldsValid(QString()))
        return;
    const DialingSettings::Location location = fields();
    if (!DialingSettings::add(location)) {
        showStatus(LoadResString(CannotWrite));
        return;
    }
    reload(location.Name);
}

void DialingLocationDialog::changeLocation() {
    const QListWidgetItem* item = m_List->currentItem();
    if (item == nullptr)
        return;
    // Copied because the name is needed after the store has changed, apart from the list item.
    const QString old = item->text();
    if (!fieldsValid(old))
        return;
    const DialingSettings::Location location = fields();
    // Names match without regard to case: a new spelling is the same entry.
    const bool renamed = location.Name.compare(old, Qt::CaseInsensitive) != 0;
    // Saving the default makes it a stored location; there is no old entry to remove.
    const bool removeOld = renamed && DialingSettings::isStored(old);
    // The new entry is saved before the old one is removed, and a failed save skips the removal,
    // so the old location is not lost. "Home" to "Office" saves and removes; "Home" to "HOME" only
    // saves, since removing the old name would hit the entry just written.
    if (!DialingSettings::save(location) || (removeOld && !DialingSettings::remove(old))) {
        showStatus(LoadResString(CannotWrite));
        return;
    }
    reload(location.Name);
}

// Works on the selected entry, not on the fields, so edited text there has no effect. Afterwards
// no entry is asked for in reload.
void DialingLocationDialog::removeLocation() {
    const QListWidgetItem* item = m_List->currentItem();
    if (item == nullptr)
        return;
    if (!DialingSettings::remove(item->text())) {
        showStatus(LoadResString(CannotWrite));
        return;
    }
    reload(QString());
}
