// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/preview_window.h"

#include "library/artwork_db.h"
#include "library/prompter.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMediaMetaData>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <algorithm>

namespace quillet {
namespace {

constexpr int kAudioWidth = 320;  // a sound has no picture: the player is its control bar
constexpr int kCoverSide = 200;   // a sound's cover is scaled to fit a square of this side

QString clockText(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

PreviewWindow::PreviewWindow(Prompter& prompter, QWidget* owner) : QWidget(owner, Qt::Window), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmPreview"));
    setAccessibleName(tr("Preview"));

    m_audio = new QAudioOutput(this);
    QTControl = new QVideoWidget(this);
    QTControl->setObjectName(QStringLiteral("QTControl"));
    QTControl->setAccessibleName(tr("Video"));
    QTControl->hide();

    m_controls = new QWidget(this);
    m_playPause = new QPushButton(m_controls);
    m_playPause->setObjectName(QStringLiteral("cmdPlayPause"));
    m_position = new QSlider(Qt::Horizontal, m_controls);
    m_position->setObjectName(QStringLiteral("sldPosition"));
    m_position->setAccessibleName(tr("Position"));
    m_time = new QLabel(clockText(0), m_controls);
    auto* bar = new QHBoxLayout(m_controls);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addWidget(m_playPause);
    bar->addWidget(m_position, 1);
    bar->addWidget(m_time);

    m_cover = new QLabel(this);
    m_cover->setObjectName(QStringLiteral("imgCover"));
    m_cover->setAccessibleName(tr("Cover"));
    m_cover->setAlignment(Qt::AlignCenter);
    m_cover->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(QTControl, 1);
    layout->addWidget(m_cover);
    layout->addWidget(m_controls);

    connect(m_playPause, &QPushButton::clicked, this, [this] {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->pause();
        else
            m_player->play();
    });
    connect(m_position, &QSlider::sliderMoved, this, [this](int value) { m_player->setPosition(value); });
    freshPlayer();
}

void PreviewWindow::freshPlayer()
{
    // A player keeps its last error when the next file is set: one file it could not open would
    // fail every later preview. Each preview gets a player that has seen nothing else.
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
        m_player->setVideoOutput(nullptr);
        m_player->setAudioOutput(nullptr);
        m_player->deleteLater();
    }
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(QTControl);
    m_position->setValue(0);
    m_time->setText(clockText(0));
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this] { updatePlayButton(); });
    connect(m_player, &QMediaPlayer::durationChanged, this,
            [this](qint64 duration) { m_position->setRange(0, static_cast<int>(duration)); });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (!m_position->isSliderDown())
            m_position->setValue(static_cast<int>(position));
        m_time->setText(clockText(position));
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, &PreviewWindow::playerError);
    // The picture's size is known only once the file is open: fit the window around it then.
    connect(m_player, &QMediaPlayer::hasVideoChanged, this, [this] { fitAroundPlayer(); });
    connect(m_player, &QMediaPlayer::metaDataChanged, this, [this] { fitAroundPlayer(); });
    updatePlayButton();
}

PreviewWindow::~PreviewWindow()
{
    m_player->stop();
}

void PreviewWindow::play(const QString& file, const QString& caption)
{
    if (m_playerUsed)
        freshPlayer();
    m_playerUsed = true;
    m_player->setSource(QUrl::fromLocalFile(file));
    if (m_player->error() != QMediaPlayer::NoError) {
        playerError(m_player->error(), m_player->errorString());
        return;
    }
    fitAroundPlayer();
    setWindowTitle(caption);
    show();
    raise();
    m_player->play();
}

void PreviewWindow::fitAroundPlayer()
{
    QSize picture;
    if (m_player->hasVideo()) {
        picture = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
        if (!picture.isValid() || picture.isEmpty())
            picture = QSize(480, 270);
        // A film bigger than the screen is scaled down to two thirds of it.
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QSize room = s->availableGeometry().size() * 2 / 3;
            if (picture.width() > room.width() || picture.height() > room.height())
                picture = picture.scaled(room, Qt::KeepAspectRatio);
        }
    }
    QTControl->setVisible(m_player->hasVideo());
    // A sound with a cover shows it above the controls; a film shows its own picture instead.
    const bool cover = !m_player->hasVideo() && !m_coverPixmap.isNull();
    m_cover->setVisible(cover);
    const int coverHeight = cover ? m_coverPixmap.height() : 0;
    const int controlsHeight = m_controls->sizeHint().height();
    const int width = std::max(picture.width(), kAudioWidth);
    QTControl->setMinimumSize(0, 0);
    // The layout's minimum follows the shown parts now, not at its next pass: a cover taken away
    // or made smaller must not hold the window at its old height.
    layout()->activate();
    resize(width, picture.height() + coverHeight + controlsHeight);
}

void PreviewWindow::setCover(const std::optional<CoverImage>& cover)
{
    m_coverPixmap = QPixmap();
    if (cover && !cover->isNull()
        && cover->rgb.size() == static_cast<size_t>(cover->width) * static_cast<size_t>(cover->height) * 3) {
        const QImage image(cover->rgb.data(), cover->width, cover->height, cover->width * 3, QImage::Format_RGB888);
        m_coverPixmap =
            QPixmap::fromImage(image.scaled(kCoverSide, kCoverSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_cover->setPixmap(m_coverPixmap);
    fitAroundPlayer();
}

void PreviewWindow::updatePlayButton()
{
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    m_playPause->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_playPause->setAccessibleName(playing ? tr("Pause") : tr("Play"));
}

void PreviewWindow::playerError(QMediaPlayer::Error error, const QString& description)
{
    if (error == QMediaPlayer::NoError)
        return;
    // The file cannot be played: the window does not stay up with an empty player.
    m_player->setSource(QUrl());
    hide();
    m_prompter.message(tr("Error %1: %2").arg(static_cast<int>(error)).arg(description), MessageIcon::Critical,
                       MessageButtons::Ok, kTitleError);
}

void PreviewWindow::closeForGood()
{
    m_closingForGood = true;
    m_player->stop();
    close();
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    if (m_closingForGood) {
        event->accept();
        return;
    }
    // Closed by the user: stop, empty the player and keep the window for the next preview.
    event->ignore();
    m_player->setSource(QUrl());
    hide();
}

}  // namespace quillet

// The module's one entry point, looked up by makePreview.
extern "C" Q_DECL_EXPORT quillet::Preview* quilletMakePreview(quillet::Prompter& prompter, QWidget* owner)
{
    return new quillet::PreviewWindow(prompter, owner);
}
