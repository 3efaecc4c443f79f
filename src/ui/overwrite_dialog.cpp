// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/overwrite_dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace quillet {
namespace {

// The design of the window, in pixels: the message at the top left, the check box under it,
// the three buttons in a row at the left.
constexpr int kLeft = 8;
constexpr int kMessageTop = 8;
constexpr int kDesignWidth = 275;       // the window before the message is set
constexpr int kDesignLabelWidth = 257;  // the label as designed
constexpr int kCheckTop = 40;
constexpr int kButtonTop = 68;
constexpr int kButtonWidth = 81;
constexpr int kButtonHeight = 25;
constexpr int kButtonStep = 88;
constexpr int kHeight = kButtonTop + kButtonHeight + 10;
constexpr int kMostDetailsLines = 8;  // the whole path under the buttons; a longer one scrolls

/// `path` shortened in its middle with "…" to at most `width` pixels in `metrics`. The folders
/// give way first: the file name stays whole while it takes no more than two thirds of the room.
QString shortenedPath(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const int nameWidth = metrics.horizontalAdvance(name);
    if (slash > 0 && nameWidth <= width * 2 / 3)
        return metrics.elidedText(path.left(slash + 1), Qt::ElideMiddle, width - nameWidth) + name;
    return metrics.elidedText(path, Qt::ElideMiddle, width);
}

}  // namespace

OverwriteDialog::OverwriteDialog(const QString& path, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOverwrite"));
    setWindowTitle(tr("Overwrite File"));
    setModal(true);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setTextFormat(Qt::PlainText);

    chkSame = new QCheckBox(tr("Do the same for all files"), this);
    chkSame->setObjectName(QStringLiteral("chkSame"));
    chkSame->setAccessibleName(tr("Do the same for all files"));
    chkSame->resize(std::max(145, chkSame->sizeHint().width()), 18);

    const std::array<QString, 3> captions{tr("&Replace"), tr("&Skip"), tr("&Cancel")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(captions[static_cast<size_t>(i)], this);
        button->setObjectName(QStringLiteral("cmdOverwrite_%1").arg(i));
        button->setAccessibleName(QString(captions[static_cast<size_t>(i)]).remove(QLatin1Char('&')));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdOverwrite_Click(i); });
        cmdOverwrite[static_cast<size_t>(i)] = button;
    }
    cmdOverwrite[0]->setDefault(true);

    // The window grows or shrinks with the message; the buttons keep their places at the left.
    // It never gets narrower than its buttons nor wider than two thirds of the screen it comes up
    // on (its parent's): a message too long for that has its path shortened, and wraps.
    const QString message = overwriteQuestionText(path);
    lblMessage->setAccessibleName(message);
    const QFontMetrics metrics(lblMessage->font());
    const int margin = kDesignWidth - kDesignLabelWidth;
    const int lineHeight = metrics.height() + 2;
    int widest = INT_MAX;
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        widest = screen->availableGeometry().width() * 2 / 3;
    const int textWidth = metrics.horizontalAdvance(message) + 2;
    const bool shortened = textWidth + margin > widest;
    int buttonsRight = kLeft + 2 * kButtonStep + kButtonWidth;
    if (shortened) {
        cmdDetails = new QPushButton(tr("Show &Details..."), this);
        cmdDetails->setObjectName(QStringLiteral("cmdDetails"));
        cmdDetails->setAccessibleName(tr("Show Details"));
        cmdDetails->setAutoDefault(false);
        cmdDetails->setCheckable(true);
        const QString hide = tr("Hide &Details...");
        cmdDetails->resize(std::max({kButtonWidth, cmdDetails->sizeHint().width(),
                                     cmdDetails->fontMetrics().horizontalAdvance(hide) + 24}),
                           kButtonHeight);
        connect(cmdDetails, &QPushButton::toggled, this, &OverwriteDialog::showDetails);
        buttonsRight = kLeft + 3 * kButtonStep + cmdDetails->width();
    }
    const int width = std::max(shortened ? widest : textWidth + margin, buttonsRight + kLeft);
    const int labelWidth = width - margin;
    int labelHeight = lineHeight;
    if (shortened) {
        // Shortened so that, with its quotes and full stop, it takes no more than a line: however
        // the text wraps, all of it is shown.
        const int marks = metrics.horizontalAdvance(QStringLiteral("\"\".")) + 2;
        lblMessage->setText(overwriteQuestionText(shortenedPath(path, metrics, labelWidth - marks)));
        lblMessage->setWordWrap(true);
        lblMessage->setToolTip(path);
        labelHeight = std::max(lineHeight, lblMessage->heightForWidth(labelWidth));
    } else {
        lblMessage->setText(message);
    }
    lblMessage->setGeometry(kLeft, kMessageTop, labelWidth, labelHeight);
    const int below = labelHeight - lineHeight;  // what the wrapped lines push down
    chkSame->move(kLeft, kCheckTop + below);
    for (int i = 0; i < 3; ++i)
        cmdOverwrite[static_cast<size_t>(i)]->setGeometry(kLeft + i * kButtonStep, kButtonTop + below, kButtonWidth,
                                                          kButtonHeight);
    m_heightWithoutDetails = kHeight + below;
    if (cmdDetails) {
        cmdDetails->move(kLeft + 3 * kButtonStep, kButtonTop + below);
        txtDetails = new QPlainTextEdit(path, this);
        txtDetails->setObjectName(QStringLiteral("txtDetails"));
        txtDetails->setAccessibleName(tr("The whole path"));
        txtDetails->setReadOnly(true);
        txtDetails->setWordWrapMode(QTextOption::WrapAnywhere);
        txtDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int frame = 2 * txtDetails->frameWidth() + 2 * static_cast<int>(txtDetails->document()->documentMargin());
        const QRect room(0, 0, labelWidth - frame, INT_MAX / 2);
        const int lines = metrics.boundingRect(room, Qt::TextWrapAnywhere, path).height() / metrics.lineSpacing();
        txtDetails->setGeometry(kLeft, m_heightWithoutDetails, labelWidth,
                                std::clamp(lines + 1, 2, kMostDetailsLines) * metrics.lineSpacing() + frame);
        txtDetails->hide();
    }
    setFixedSize(width, m_heightWithoutDetails);
}

void OverwriteDialog::showDetails(bool shown)
{
    txtDetails->setVisible(shown);
    cmdDetails->setText(shown ? tr("Hide &Details...") : tr("Show &Details..."));
    setFixedSize(width(), m_heightWithoutDetails + (shown ? txtDetails->height() + kLeft : 0));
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
    state.ask();
    OverwriteDialog dialog(state.OverwritePath, m_parent);
    dialog.exec();
    if (dialog.pressedIndex() >= 0)
        state.answer(dialog.pressedIndex(), dialog.sameForAll());
}

}  // namespace quillet
