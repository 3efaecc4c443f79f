#pragma once

#include <QHash>
#include <QString>

namespace quillet {

/// The longest file or folder name, in bytes of UTF-8, that Linux file systems take (NAME_MAX).
/// It is also safe on FAT, exFAT and NTFS, whose limit is 255 UTF-16 units.
inline constexpr int kMaxNameBytes = 255;

/// Turns name parts (artist, album, title) into safe file and folder names and keeps the file
/// names it gives out unique within one destination folder. Owned by the copy run; the list of
/// names given out lives as long as the cleaner and starts anew whenever ResetNames is set.
class NameCleaner {
public:
    explicit NameCleaner(int maxNameBytes = kMaxNameBytes);

    /// Drops the characters a file name cannot hold, writes double quotes as apostrophes, drops
    /// leading spaces and trailing spaces and dots, and gives "UNKNOWN" for nothing left. A name
    /// too long for the file system is shortened at a character boundary. With `MakeUnique`, the
    /// name is made unique among the names given out since the last reset, ignoring letter case
    /// (" (2)", " (3)", ...), and `Extension` ("." plus the extension, or empty) is appended.
    QString CleanName(const QString& RawName, bool MakeUnique, const QString& Extension);

    /// The next CleanName call starts a new list of given-out names.
    bool ResetNames = false;

private:
    QString fitted(const QString& stem, const QString& suffixes, const QString& extension) const;

    int m_maxNameBytes;
    // Names given out (folded for a case-blind comparison) -> the number to try next for them.
    QHash<QString, qint64> m_usedNames;
};

/// Removes the characters a name cannot hold, as CleanName does, without shortening or
/// numbering; "UNKNOWN" when nothing is left.
QString cleanNameText(const QString& RawName);

/// Shortens `name` to at most `maxBytes` bytes of UTF-8 at a character (grapheme) boundary,
/// dropping spaces and dots that the cut leaves at its end. Returns `name` when it fits.
QString shortenName(const QString& name, int maxBytes);

}  // namespace quillet
