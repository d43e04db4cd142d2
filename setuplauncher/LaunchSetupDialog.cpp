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
#include <QStyle>
#include <algorithm>
#include <cstdio>

namespace {
// The dialog's design, in dialog units.
constexpr int DialogWidth = 176;
constexpr int DialogHeight = 154;
constexpr int LookEveryMs = 10;
constexpr int MostLooks = 100;

// What the window manager has put around the window; none before it is framed.
QMargins FrameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}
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

    m_Look.setInterval(LookEveryMs);
    connect(&m_Look, &QTimer::timeout, this, &LaunchSetupDialog::LookForFrame);
}

void LaunchSetupDialog::setVisible(bool visible) {
    const bool showing = visible && !isVisible();
    // Not framed yet: a title bar of the style's height is reckoned above it,
    // and the window manager is given the frame's corner.
    if (showing && !testAttribute(Qt::WA_WState_Created))
        CentreFrame(QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0));
    QDialog::setVisible(visible);
    if (showing) {
        m_Looks = 0;
        m_Look.start();
    } else if (!visible) {
        m_Look.stop();
    }
}

void LaunchSetupDialog::LookForFrame() {
    const QMargins frame = FrameOf(*this);
    if (frame.isNull() && ++m_Looks < MostLooks)
        return;
    m_Look.stop();
    if (!frame.isNull())
        CentreFrame(frame);
}

void LaunchSetupDialog::CentreFrame(const QMargins& margins) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = size().grownBy(margins);
    // A frame larger than the screen keeps its title bar on it.
    const QPoint corner(area.left() + std::max(0, (area.width() - frame.width()) / 2),
                        area.top() + std::max(0, (area.height() - frame.height()) / 2));
    // Before the window exists, and once it is framed, its place is its frame's.
    move(corner);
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
