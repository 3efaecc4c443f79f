// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "ui/preview.h"

#include <QMediaPlayer>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QAudioOutput;
class QLabel;
class QPushButton;
class QSlider;
class QVideoWidget;

namespace quillet {

class Prompter;
struct CoverImage;

/// frmPreview: plays one file from the iPod. One window for the whole program, made on first use
/// by the main window, which owns it; closing it by the user only hides it and empties the
/// player, and the next preview reuses it. The player (QTControl) is a QVideoWidget over a
/// QMediaPlayer with a small play/pause bar; the window fits around it. Built into the
/// quillet_preview module, which the main window loads on the first preview (makePreview).
class PreviewWindow : public QWidget, public Preview {
    Q_OBJECT
  public:
    PreviewWindow(Prompter& prompter, QWidget* owner);
    ~PreviewWindow() override;

    /// Sets the player's source to `file`, sizes the window around the player, captions it and
    /// shows it. A player error, now or while the file opens, is shown as "Error n: ..." and
    /// hides the window again.
    void play(const QString& file, const QString& caption) override;

    /// The cover shown above the controls while a sound plays, scaled to fit 200 x 200; nothing
    /// shows no cover. Set before play(); it stays until set again.
    void setCover(const std::optional<CoverImage>& cover) override;
    QLabel& coverLabel() { return *m_cover; }

    /// The program is ending: the next close really closes.
    void closeForGood() override;
    PreviewWindow* window() override { return this; }

    /// The player of the current preview (a new one for each).
    QMediaPlayer& player() { return *m_player; }
    QVideoWidget& videoWidget() { return *QTControl; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void freshPlayer();
    void playerError(QMediaPlayer::Error error, const QString& description);
    void fitAroundPlayer();
    void updatePlayButton();

    Prompter& m_prompter;
    QMediaPlayer* m_player = nullptr;  // replaced by a fresh one for every preview
    QAudioOutput* m_audio;
    QVideoWidget* QTControl;
    QWidget* m_controls;
    QPushButton* m_playPause;
    QSlider* m_position;
    QLabel* m_time;
    QLabel* m_cover;
    QPixmap m_coverPixmap;      // already scaled; null without a cover
    bool m_playerUsed = false;  // m_player has been given a file
    bool m_closingForGood = false;
};

}  // namespace quillet
