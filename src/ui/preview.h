// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <optional>

class QString;
class QWidget;

namespace quillet {

class Prompter;
class PreviewWindow;
struct CoverImage;

/// The preview window (frmPreview) as the main window uses it. The window and Qt Multimedia
/// under it live in a module of their own (quillet_preview), loaded by makePreview on the first
/// preview: the player's libraries (sound server, codecs) are not loaded, and take no memory,
/// in a session that never previews. Owned by the QWidget it was made for.
class Preview {
  public:
    virtual ~Preview() = default;
    /// Plays `file` in the window, captioned `caption` (PreviewWindow::play).
    virtual void play(const QString& file, const QString& caption) = 0;
    /// The cover shown above the controls while a sound plays; nothing shows none. Set before
    /// play() (PreviewWindow::setCover).
    virtual void setCover(const std::optional<CoverImage>& cover) = 0;
    /// The program is ending: the next close really closes.
    virtual void closeForGood() = 0;
    /// The window itself, for those that link the module (the widget tests).
    virtual PreviewWindow* window() = 0;
};

/// Makes the preview window for `owner`, loading the module on the first call. Null, with the
/// reason in `error`, when the module cannot be loaded.
Preview* makePreview(Prompter& prompter, QWidget* owner, QString* error);

}  // namespace quillet
