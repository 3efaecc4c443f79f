// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"

#include <QString>
#include <QStringList>

namespace quillet {

class Prompter;

/// The destination text box txtDestination as the copy logic sees it: its text, the keyboard
/// focus, and what the tool-tip rule needs (text widths in the window's font, in pixels).
class DestinationBox {
  public:
    virtual ~DestinationBox() = default;

    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;  // raises txtDestination_Change
    virtual void setFocus() = 0;
    virtual void selectAll() = 0;
    virtual int textWidth(const QString& text) const = 0;
    virtual int boxWidth() const = 0;
    virtual void setToolTip(const QString& text) = 0;
};

/// The tool-tip rule: a text too wide to be seen whole becomes the box's tool tip.
void txtDestination_Change(DestinationBox& box);

/// The "..." button: the folder chooser, starting at the box's text; a choice replaces the text.
void cmdBrowse_Click(DestinationBox& box, Prompter& prompter);

/// The parent folder of a path, a trailing "/" disregarded; empty for the root and for a name
/// without any folder part.
QString parentFolder(const QString& path);

/// The checks with which every copy run begins: a destination is named, lies outside the loaded
/// iPod, an existing one takes files (a scratch file is created in it and removed: "The
/// destination folder is read-only." otherwise), and a missing one can be created (a trial
/// creation that leaves nothing behind) and the user agrees to create it.
/// Owned by the copy run; TrialFolder and CreateError live from one check to the next.
class DestinationCheck {
  public:
    /// The checks' outcome: passed (the run goes on), stopped (a message was shown or the user
    /// declined), or an error of the trial's clean-up for the copy command to report.
    struct Result {
        bool passed = false;
        Error error;
    };

    /// `deviceRoot` is the root of the loaded iPod; empty when none is loaded.
    Result check(DestinationBox& box, Prompter& prompter, const QString& deviceRoot = QString());

    /// The trial creation of `Path` and of its missing parents; true when all could be made.
    bool ValidatePath(const QString& Path);

    QString TrialFolder;       // the highest folder the last trial made
    bool CreateError = false;  // the last trial failed for a reason other than a bad name

  private:
    Error removeTrial();

    QStringList m_trialFolders;  // every folder the trial made, highest first
};

}  // namespace quillet
