// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/destination_naming.h"

#include <QString>

#include <functional>

namespace quillet {

/// What a run does with a file that is already at the destination under a song's name.
enum class ExistingFiles {
    Ask,      // the overwrite question, for each file until "Do the same for all files"
    Skip,     // every one kept, without a question
    Replace,  // every one replaced, without a question
};

/// Everything one copy run is asked to do: the folders and name parts, the answer for existing
/// files, what it carries besides the music, what it does when the destination is full and how
/// it reports. The window builds it from its boxes and the command line from its arguments, each
/// at the click; the run keeps its own copy, unchanged until it ends, and reads no control or
/// setting for these itself.
struct CopyOptions {
    NamingBoxes boxes{};  // the folders, then the parts of the file name
    ExistingFiles existingFiles = ExistingFiles::Ask;
    bool savePlaylists = false;  // the playlists as M3U8 files beside the music
    bool writeTags = false;      // the library's values (and covers) into the copies' tags
    /// After "This drive is full." the file that did not fit is skipped (counted as failed) and
    /// the run goes on, so that as much as fits is copied (the command line's --yes); otherwise
    /// the question offers Retry and Cancel.
    bool continueWhenFull = false;
    /// A run that went through every track but did not copy them all ends with its summary line
    /// in a message, the failures under it, instead of "Copy completed!". The command line
    /// prints the summary line itself and turns the message off.
    bool summaryMessage = true;
    /// The status line names, after "Copying files... N of M", the song under way, the bytes
    /// done of the total, the speed and the time left. The window asks for it; the command line
    /// keeps its short line.
    bool progressDetails = false;
    /// Called with the destination path of each file once it is copied (the command line's
    /// --verbose); may be empty.
    std::function<void(const QString& destination)> onFileCopied{};

    /// Whether an album folder gets a cover.jpg: covers come with the tags, and a cover file
    /// needs a folder of its album.
    bool coverFiles() const { return writeTags && boxes.chkAlbum; }
};

}  // namespace quillet
