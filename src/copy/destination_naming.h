// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "library/error.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <utility>
#include <vector>

namespace quillet {

struct TrackRecord;
class NameCleaner;
class ScratchRegistry;

/// The six naming boxes of the window, each true only when its box is ticked (a greyed box
/// counts as not ticked): "Sort by Folders:", outermost folder first, then "Include in
/// Filename:", in the order the parts stand in the name.
struct NamingBoxes {
    bool chkGenre = false;  // a genre folder, above the others
    bool chkArtist = false;
    bool chkAlbum = false;
    bool chkArtistName = false;
    bool chkAlbumName = false;
    bool chkTrackNum = false;
};

/// The extension of a path: the text after the last "." of its last component; empty when none.
QString extensionOf(const QString& path);

/// Whether `path` lies inside the folder `root` (ending in "/"), "." and ".." components
/// taken into account; `root` itself is not inside.
bool pathInside(const QString& root, const QString& path);

/// Whether `name` can stand as one component of a path: not empty, not "." or "..", and free of
/// "/" and NUL.
bool isSingleName(const QString& name);

/// The genre, artist and album folders of one copy run. A folder whose name differs only in letter case
/// from one that exists at that level, or that the run made, is that folder (ABBA and Abba share
/// one on a case-sensitive disk as on FAT); a missing one is created; every folder's real path
/// must lie inside the destination and outside the iPod. Remembers the folders it made, so that
/// the run can remove those left empty. Owned by the copy run for one run.
class DestinationFolders {
  public:
    /// `DestRoot` ends in "/" and exists; `deviceRoot` is the loaded iPod's root (may be empty).
    /// Each folder made is also told to `registry` (when given), so that a clean-up from another
    /// thread can remove the empty ones when the program must end at once.
    DestinationFolders(const QString& DestRoot, const QString& deviceRoot, ScratchRegistry* registry = nullptr);
    ~DestinationFolders();
    DestinationFolders(const DestinationFolders&) = delete;
    DestinationFolders& operator=(const DestinationFolders&) = delete;

    /// The folder of a track (DestRoot, then GenreName/, ArtistName/ and AlbumName/ as the boxes say), made
    /// when missing. `DestDir` (ending in "/") and `folderKey` (the nameKey of the folder's real
    /// path, the same for every path of one folder, for the name lists) are set even when an error
    /// comes back: 52 for a folder that would lie outside the destination or inside the iPod,
    /// otherwise what mkdir met (58 when a file holds the name, 76 when a folder above is missing).
    Error make(const QString& GenreName, const QString& ArtistName, const QString& AlbumName, const NamingBoxes& boxes,
               QString& DestDir, QString& folderKey);

    /// Removes the folders this run made that are still empty, deepest first; never one that
    /// existed before the run.
    void removeEmptyFolders();

    /// Whether the folder `DestDir` (ending in "/") is one this run made (nothing in it is older
    /// than the run).
    bool madeByThisRun(const QString& DestDir) const;

    /// After a make() without error: an open descriptor (O_PATH) of the folder it handed out,
    /// checked to lie inside the destination and outside the iPod, in which every file of the
    /// folder is made and named, whatever its path leads to later; -1 after an error. Valid
    /// until the next make().
    int folderFd() const { return m_last.valid ? m_last.folderFd() : m_followedFd; }
    /// After the user fixed a fault of the destination and asked to try again (a disk mounted
    /// afresh, say): the destination and its folders are opened again by their paths, so that
    /// the next make() or openChecked() sees them as they are now. Descriptors handed out before
    /// stay open until the end of the run.
    void refresh();
    /// Opens and checks the folder `DestDir` (ending in "/") by its path, links followed, for
    /// folderFd(): after a make() whose error was ignored, the folder may be there by now. 76 when
    /// it is missing, 52 when it lies outside the destination or inside the iPod.
    Error openChecked(const QString& DestDir);
    /// After a make() without error: whether this run made the folder it handed out.
    bool folderMadeByThisRun() const { return m_last.valid && m_last.madeByRun; }
    /// After a make() without error: whether every folder below DestRoot down to the one handed
    /// out is one this run made (true for DestRoot itself), so that a file made in DestRoot gets
    /// what one made there would (group, default permissions).
    bool chainMadeByThisRun() const { return m_last.valid && m_last.chainMadeByRun; }
    /// After a make() without error: the device of the folder handed out.
    dev_t folderDevice() const { return m_last.chain.empty() ? m_rootDevice : m_last.chain.back().first; }
    /// DestRoot, O_PATH; -1 when it could not be opened.
    int rootFd() const { return m_rootFd; }

  private:
    /// Opens DestRoot (O_PATH) and takes its real path and device.
    void openRoot();
    Error makeAnew(const QString& GenreName, const QString& ArtistName, const QString& AlbumName,
                   const NamingBoxes& boxes, QString& DestDir, QString& folderKey);
    /// Makes or finds the folder `name` in DestDir, whose open descriptor is `parentFd`, which
    /// then becomes the new folder's (the old one closed unless it is DestRoot's).
    Error enter(QString& DestDir, const QString& name, int& parentFd);
    /// Whether the open folder `folderFd` lies inside the destination and outside the iPod.
    bool liesInside(int folderFd) const;
    QString spelling(const QString& DestDir, const QString& name);
    Error checkReal(const QString& folder) const;
    bool openChain(const QString& DestDir);
    bool chainHolds() const;
    void closeChain();

    QString m_root;
    QString m_realRoot;                   // DestRoot with links resolved, ending in "/"
    QString m_realDevice;                 // the iPod's root with links resolved, ending in "/"; empty when none
    QHash<QString, QString> m_spellings;  // a folder path's nameKey -> the path used for it
    QStringList m_created;                // in the order made
    QSet<QString> m_createdSet;           // the same, to look up
    QHash<QString, QHash<QString, QString>> m_listings;  // a folder -> its folders, nameKey -> name
    struct Made {                                        // the last folder handed out, checked
        bool valid = false;
        bool genre = false;  // the boxes and names asked for
        bool artist = false;
        bool album = false;
        QString GenreName;
        QString ArtistName;
        QString AlbumName;
        QString DestDir;
        QString folderKey;
        bool madeByRun = false;
        bool chainMadeByRun = false;
        // Every folder below DestRoot, as checked: its name in the folder above, an open
        // descriptor (O_PATH) and its identity (device and inode).
        std::vector<QByteArray> names;
        std::vector<int> fds;
        std::vector<std::pair<dev_t, ino_t>> chain;
        int rootFd = -1;
        int folderFd() const { return fds.empty() ? rootFd : fds.back(); }
    } m_last;
    int m_rootFd = -1;              // DestRoot, O_PATH
    int m_followedFd = -1;          // the folder handed out, opened through a link on the way and checked
    std::vector<int> m_retiredFds;  // earlier descriptors of DestRoot, which others may still hold
    dev_t m_rootDevice = 0;
    ScratchRegistry* m_registry = nullptr;
};

/// The destination file name of a track: [artist - ][album - ][NN ]title, cleaned and made unique
/// by `cleaner`, with "." and the extension of the track's Path.
QString trackFileName(const TrackRecord& track, const QString& ArtistName, const QString& AlbumName,
                      const NamingBoxes& boxes, NameCleaner& cleaner);

}  // namespace quillet
