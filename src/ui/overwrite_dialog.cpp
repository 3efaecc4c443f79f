#include "ui/overwrite_dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quillet {
namespace {

// The design of the window, in pixels: the message at the top left, the check box under it,
// the three buttons in a row at the left.
constexpr int kLeft = 8;
constexpr int kMessageTop = 8;
constexpr int kDesignWidth = 275;        // the window before the message is set
constexpr int kDesignLabelWidth = 257;   // the label as designed
constexpr int kCheckTop = 40;
constexpr int kButtonTop = 68;
constexpr int kButtonWidth = 81;
constexpr int kButtonHeight = 25;
constexpr int kButtonStep = 88;
constexpr int kHeight = kButtonTop + kButtonHeight + 10;

}  // namespace

OverwriteDialog::OverwriteDialog(const QString& message, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOverwrite"));
    setWindowTitle(QStringLiteral("Overwrite File"));
    setModal(true);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setGeometry(kLeft, kMessageTop, kDesignLabelWidth, QFontMetrics(font()).height() + 2);

    chkSame = new QCheckBox(QStringLiteral("Do the same for all files"), this);
    chkSame->setObjectName(QStringLiteral("chkSame"));
    chkSame->setAccessibleName(QStringLiteral("Do the same for all files"));
    chkSame->setGeometry(kLeft, kCheckTop, std::max(145, chkSame->sizeHint().width()), 18);

    const std::array<QString, 3> captions{QStringLiteral("&Replace"), QStringLiteral("&Skip"),
                                          QStringLiteral("&Cancel")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(captions[static_cast<size_t>(i)], this);
        button->setObjectName(QStringLiteral("cmdOverwrite_%1").arg(i));
        button->setAccessibleName(QString(captions[static_cast<size_t>(i)]).remove(QLatin1Char('&')));
        button->setAutoDefault(false);
        button->setGeometry(kLeft + i * kButtonStep, kButtonTop, kButtonWidth, kButtonHeight);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdOverwrite_Click(i); });
        cmdOverwrite[static_cast<size_t>(i)] = button;
    }
    cmdOverwrite[0]->setDefault(true);

    // The window grows or shrinks with the message; the buttons keep their places at the left.
    // It never gets narrower than its buttons nor wider than the screen.
    const int margin = kDesignWidth - kDesignLabelWidth;
    lblMessage->setText(message);
    lblMessage->setAccessibleName(message);
    const int textWidth = QFontMetrics(lblMessage->font()).horizontalAdvance(message) + 2;
    int width = std::max(textWidth + margin, kLeft + 2 * kButtonStep + kButtonWidth + kLeft);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width());
    lblMessage->resize(std::min(textWidth, width - margin), lblMessage->height());
    if (textWidth > lblMessage->width())
        lblMessage->setToolTip(message);
    setFixedSize(width, kHeight);
}

bool OverwriteDialog::sameForAll() const
{
    return chkSame->isChecked();
}

void OverwriteDialog::cmdOverwrite_Click(int Index)
{
    m_pressed = Index;
    accept();
}

void OverwriteDialogAsker::askOverwrite(OverwriteState& state)
{
    OverwriteDialog dialog(state.ask(), m_parent);
    dialog.exec();
    if (dialog.pressedIndex() >= 0)
        state.answer(dialog.pressedIndex(), dialog.sameForAll());
}

}  // namespace quillet
