// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <vector>

namespace quillet {

/// Deepest folder level below an F-folder (iPod_Control/Music/F00) whose files are taken: a song
/// in F00/1/2/.../8/ is found, one in a ninth folder below F00 is not.
inline constexpr int kMaxMusicFolderDepth = 8;

/// One media file found in the iPod's Music folders, as it stood when it was found.
struct FoundMediaFile {
    QByteArray RelativePath;  // under the iPod's root, "/" separators, the bytes of the names on disk
    qint64 Size = 0;
    qint64 ModifiedNs = 0;  // the modification time, in nanoseconds since 1970-01-01 UTC
};

/// What a walk of the iPod's Music folders found: the media files by RelativePath in byte order,
/// and how many entries were passed over, by why.
struct MediaFileScan {
    std::vector<FoundMediaFile> Files;
    qint32 SkippedLinks = 0;       // symbolic links, never followed (they may lead off the iPod)
    qint32 SkippedSpecial = 0;     // FIFOs, sockets, device nodes
    qint32 SkippedUnreadable = 0;  // folders that could not be opened or read, files that could not be examined
    bool Cancelled = false;        // `stop` was set before the walk ended; Files holds what was found
};

/// Whether `name` ends in one of the extensions of the files an iPod plays (.mp3 .m4a .m4b .m4p
/// .m4v .mp4 .mov .aac .wav .aif .aiff), in any letter case.
bool isMediaFileName(QByteArrayView name);

/// Every media file in the F-folders of root/iPod_Control/Music and in the folders below them, to
/// kMaxMusicFolderDepth levels; iPod_Control, Music and the F-folders are matched in any letter
/// case. The walk goes from folder descriptor to folder descriptor and never through a link, so
/// nothing outside the iPod is ever looked at; links and special files are counted, not taken.
/// `stop`, when given, ends the walk early from any thread.
MediaFileScan findMediaFiles(const QString& root, const std::atomic<bool>* stop = nullptr);

/// Whether findMediaFiles would find at least one file; stops at the first.
bool hasMediaFile(const QString& root);

}  // namespace quillet
