// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QHash>
#include <QString>

namespace quillet {

/// The longest file or folder name, in bytes of UTF-8, that Linux file systems take (NAME_MAX).
/// It is also safe on FAT, exFAT and NTFS, whose limit is 255 UTF-16 units.
inline constexpr int kMaxNameBytes = 255;

/// Turns name parts (artist, album, title) into safe file and folder names and keeps the file
/// names it gives out unique within each destination folder. Owned by the copy run; it keeps one
/// list of given-out names per folder, all of them until ResetNames is set (a new run), so two
/// tracks of one run never share a file whatever lies between them in the walk.
class NameCleaner {
  public:
    explicit NameCleaner(int maxNameBytes = kMaxNameBytes);
    NameCleaner(const NameCleaner&) = delete;  // it points into its own lists
    NameCleaner& operator=(const NameCleaner&) = delete;

    /// Writes a lone half of a surrogate pair as U+FFFD, drops the characters a file name cannot
    /// hold (the eight of Windows, NUL and the other control characters), writes double quotes
    /// as apostrophes, drops leading spaces and trailing spaces and dots. A name too long for the
    /// file system is shortened at a character boundary; "UNKNOWN" when nothing or only dots is
    /// left; a name that would start with a dot (a hidden file or folder) starts with "_" in its
    /// place. With `MakeUnique`, the name is made unique among the names given out in the current
    /// folder, as nameKey compares them (" (2)", " (3)", ...), and `Extension` ("." plus the
    /// extension, or empty) is appended.
    QString CleanName(const QString& RawName, bool MakeUnique, const QString& Extension);

    /// The folder whose list the next CleanName calls with `MakeUnique` use; `folderKey` names
    /// the folder itself, the same for every spelling of one folder.
    void useFolder(const QString& folderKey) { m_folder = folderKey; }

    /// The next CleanName call forgets every list of given-out names.
    bool ResetNames = false;

  private:
    QString fitted(const QString& stem, const QString& suffixes, const QString& extension) const;

    int m_maxNameBytes;
    QString m_folder;
    // Per folder: the names given out (by their nameKey) -> the number to try next for them.
    QHash<QString, QHash<QString, qint64>> m_usedNames;
    // The list of the folder last used and its key: m_usedNames only grows between resets, and
    // only CleanName adds to it, right here, so the pointer stays good until then.
    QHash<QString, qint64>* m_current = nullptr;
    QString m_currentFolder;
};

/// Removes the characters a name cannot hold and writes lone surrogates as U+FFFD, as CleanName
/// does, without shortening, numbering or replacing a leading dot (that comes after the
/// shortening, which may leave dots only); "UNKNOWN" when nothing is left.
QString cleanNameText(const QString& RawName);

/// What decides whether two names are one name at the destination: the bytes the file system is
/// given (QFile::encodeName), read back as text, and its caselessKey. Two names equal as bytes always
/// have one key, whatever their QStrings hold (every lone surrogate is written as the same bytes).
QString nameKey(const QString& name);

/// Shortens `name` to at most `maxBytes` bytes of UTF-8 at a character (grapheme) boundary,
/// dropping spaces and dots that the cut leaves at its end; a character that alone is longer
/// than `maxBytes` is cut between its code points. Returns `name` when it fits; the result can
/// be empty (CleanName then gives "UNKNOWN").
QString shortenName(const QString& name, int maxBytes);

}  // namespace quillet
