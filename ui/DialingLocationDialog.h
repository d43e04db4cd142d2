#pragma once

#include "platform/DialLinkObj.h"
#include "ui/PageWindow.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Editor of the dialling locations kept in the settings store (name, country
// code, area code, outside-line prefix), in the edition's words. Every add,
// change and removal is written at once; the dialog only closes. While none
// is stored it lists the default location, which Change saves and Add stores
// beside the new one. It opens centred on the screen as the program's other
// windows do.
class DialingLocationDialog : public PageWindow {
    Q_OBJECT
public:
    // `current` is selected at the start; a non-empty `number` is shown as it
    // would be dialled from the selected location.
    DialingLocationDialog(QWidget* parent, const QString& current, const QString& number);

private:
    void reload(const QString& select);
    void showSelected();
    void addLocation();
    void changeLocation();
    void removeLocation();
    void showStatus(const QString& text);
    void updatePreview();
    void updateButtons();
    bool nameTaken(const QString& name, const QString& except) const;
    DialLinkObj::DialingLocation fields() const;
    // Shows why the fields cannot be stored; true when they can.
    bool fieldsValid(const QString& except);

    QString m_Number;
    QListWidget* m_List;
    QLineEdit* m_Name;
    QLineEdit* m_CountryCode;
    QLineEdit* m_AreaCode;
    QLineEdit* m_Prefix;
    QLabel* m_Preview;
    QLabel* m_Status;
    QPushButton* m_Add;
    QPushButton* m_Change;
    QPushButton* m_Remove;
};
