// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quillet {

/// The main window as the copy run sees it, beyond the browser's controls: the Copy button's
/// caption, the controls the run disables besides the browser's (Combo1, the six naming boxes,
/// the two export boxes, txtDestination, cmdBrowse and the frames frmDP, frmTN, frmDestination),
/// the loaded iPod's root, and the window itself (caption, repaint, activation, flash, unload).
/// The options of a run come with its start, not from here (CopyOptions). The window implements
/// it over its widgets; the command line and tests headlessly.
class CopyWindowPort {
  public:
    virtual ~CopyWindowPort() = default;

    virtual QString copyButtonCaption() const = 0;
    virtual void setCopyButtonCaption(const QString& caption) = 0;
    virtual void setCopyControlsEnabled(bool enabled) = 0;
    /// The root folder of the iPod whose library is loaded; track paths lie under it.
    virtual QString deviceRoot() const = 0;

    virtual bool isMinimized() const = 0;
    virtual void setWindowCaption(const QString& caption) = 0;
    virtual void repaintWindow() = 0;
    virtual bool isActiveWindow() const = 0;
    /// Flashes the caption and task-bar entry once (QApplication::alert).
    virtual void flashWindow() = 0;
    /// Closes the main window for good: the user chose to quit during a run.
    virtual void unloadWindow() = 0;
    /// Whether the end of a run can offer to open the destination in the desktop's file manager
    /// ("Open Folder"): a window can, the command line cannot.
    virtual bool canOpenFolder() const { return false; }
    /// Opens `folder` in the desktop's file manager.
    virtual void openFolder(const QString& folder) { Q_UNUSED(folder); }
    /// Tells the desktop `text` in a notification from the program (the end of a run while the
    /// window is in the background). Without a window nothing is told.
    virtual void notifyDesktop(const QString& text) { Q_UNUSED(text); }
    /// Lets about `milliseconds` pass while the window goes on painting and taking input (a run
    /// waiting for its iPod to come back). Without a window the thread just sleeps.
    virtual void waitForAWhile(int milliseconds);
};

/// The volume that holds a folder: its root (named in the free-space question) and free bytes.
struct VolumeSpace {
    QString root;
    qint64 bytesAvailable = 0;
};

/// Looks up the volume of a folder; nothing when the lookup fails.
class VolumeSpacePort {
  public:
    virtual ~VolumeSpacePort() = default;
    virtual std::optional<VolumeSpace> volumeOf(const QString& folder) const = 0;
};

/// The real lookup, through QStorageInfo.
class StorageInfoVolumeSpace : public VolumeSpacePort {
  public:
    std::optional<VolumeSpace> volumeOf(const QString& folder) const override;
};

}  // namespace quillet
