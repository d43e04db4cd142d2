#include "setuplauncher/LaunchSetupDialog.h"

#include "setuplauncher/SetupLanguage.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>

namespace {
// The dialog's design, in dialog units.
constexpr int DialogWidth = 176;
constexpr int DialogHeight = 154;
} // namespace

LaunchSetupDialog::LaunchSetupDialog(const QString& mediaFolder, QLocale::Language systemLanguage,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_MediaFolder(mediaFolder) {
    setObjectName(QStringLiteral("LaunchSetupDialog"));
    setWindowTitle(QStringLiteral("Setup"));
    setWindowIcon(QIcon(QStringLiteral(":/langsetup/LogoApplication.png")));
    QFont face(QStringLiteral("MS Sans Serif"));
    face.setPointSize(8);
    setFont(face);
    // Dialog units as the system measures them: a quarter of the average
    // width of the letters, an eighth of the font's height.
    const QFontMetrics metrics(font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_BaseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    m_BaseY = metrics.height();
    setFixedSize(DluX(DialogWidth), DluY(DialogHeight));

    m_Group = new QGroupBox(this);
    Place(m_Group, 12, 7, 151, 121);
    int top = 23;
    for (const SetupLanguage::Entry& entry : SetupLanguage::Table()) {
        auto* button = new QRadioButton(entry.caption, this);
        button->setObjectName(QString::number(entry.id));
        Place(button, 21, top, 93, 8);
        // The button's mark can be taller than 8 units in this font: grow it about its middle.
        const int height = std::max(button->height(), button->sizeHint().height());
        button->setGeometry(button->x(), button->y() - (height - button->height()) / 2, button->width(),
                            height);
        m_Buttons.push_back(button);
        top += 21;
    }
    m_Ok = new QPushButton(QStringLiteral("OK"), this);
    m_Ok->setObjectName(QStringLiteral("1"));
    Place(m_Ok, 63, 133, 50, 14);
    m_Ok->setDefault(true);
    connect(m_Ok, &QPushButton::clicked, this, &LaunchSetupDialog::OkPressed);

    Button(SetupLanguage::ForSystemLanguage(systemLanguage).id)->setChecked(true);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QRadioButton* LaunchSetupDialog::Button(int id) const {
    for (QRadioButton* button : m_Buttons)
        if (button->objectName() == QString::number(id))
            return button;
    return nullptr;
}

void LaunchSetupDialog::OkPressed() {
    const auto& table = SetupLanguage::Table();
    size_t chosen = 0;
    while (chosen < m_Buttons.size() && !m_Buttons[chosen]->isChecked())
        ++chosen;
    accept();
    if (chosen == m_Buttons.size())
        return;
    const QString path = SetupLanguage::InstallerPath(m_MediaFolder, table[chosen]);
    // The installer runs on its own, without a shell between; the launcher
    // shows nothing when it cannot be started.
    if (QFileInfo(path).isFile() && QProcess::startDetached(path, {}))
        m_Started = path;
    else
        std::fprintf(stderr, "langsetup: the installer %s cannot be started.\n", qPrintable(path));
}

int LaunchSetupDialog::DluX(int units) const {
    return (units * m_BaseX + 2) / 4;
}

int LaunchSetupDialog::DluY(int units) const {
    return (units * m_BaseY + 4) / 8;
}

void LaunchSetupDialog::Place(QWidget* control, int left, int top, int width, int height) const {
    control->setGeometry(DluX(left), DluY(top), DluX(width), DluY(height));
}
