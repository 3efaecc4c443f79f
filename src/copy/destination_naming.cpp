// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/destination_naming.h"

#include "copy/clean_name.h"
#include "copy/scratch_registry.h"
#include "library/library_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quillet {

QString extensionOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot + 1);
}

namespace {

bool isFolder(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// The real path of an existing folder, every link resolved, by the kernel's own name for it:
/// three calls however deep it lies, where resolving by hand reads every component. Empty when
/// it does not exist; the resolution by hand where /proc is missing.
QString canonicalFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? QString() : QFileInfo(path).canonicalFilePath();
    char buffer[PATH_MAX];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(self.constData(), buffer, sizeof buffer);
    ::close(fd);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer || buffer[0] != '/')
        return QFileInfo(path).canonicalFilePath();
    return QFile::decodeName(QByteArray(buffer, length));
}

/// `path` with links resolved and a "/" at its end; cleaned but unresolved when it does not exist.
QString realFolder(const QString& path)
{
    QString real = canonicalFolder(path);
    if (real.isEmpty())
        real = QDir::cleanPath(path);
    return real.endsWith(QLatin1Char('/')) ? real : real + QLatin1Char('/');
}

}  // namespace

bool pathInside(const QString& root, const QString& path)
{
    QString prefix = QDir::cleanPath(root);
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    const QString cleaned = QDir::cleanPath(path);
    return cleaned.size() > prefix.size() && cleaned.startsWith(prefix);
}

bool isSingleName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

DestinationFolders::DestinationFolders(const QString& DestRoot, const QString& deviceRoot, ScratchRegistry* registry)
    : m_root(DestRoot), m_registry(registry)
{
    if (!deviceRoot.isEmpty())
        m_realDevice = realFolder(deviceRoot);
    openRoot();
}

DestinationFolders::~DestinationFolders()
{
    closeChain();
    if (m_rootFd >= 0)
        ::close(m_rootFd);
    for (const int fd : m_retiredFds)
        ::close(fd);
}

void DestinationFolders::openRoot()
{
    m_realRoot = realFolder(m_root);
    m_rootFd = ::open(QFile::encodeName(m_root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    m_last.rootFd = m_rootFd;
    struct stat info {};
    if (m_rootFd >= 0 && ::fstat(m_rootFd, &info) == 0)
        m_rootDevice = info.st_dev;
}

void DestinationFolders::refresh()
{
    m_last.valid = false;
    closeChain();
    if (m_rootFd >= 0)
        m_retiredFds.push_back(m_rootFd);  // the work ahead may still make files through it
    openRoot();
    m_listings.clear();
}

bool DestinationFolders::openChain(const QString& DestDir)
{
    closeChain();
    if (m_rootFd < 0)
        return false;
    // Each folder opened by its name in the folder above, never through a link.
    for (qsizetype start = m_root.size(), end = DestDir.indexOf(QLatin1Char('/'), start); end >= 0;
         start = end + 1, end = DestDir.indexOf(QLatin1Char('/'), start)) {
        QByteArray name = QFile::encodeName(DestDir.mid(start, end - start));
        const int parent = m_last.folderFd();
        const int fd = ::openat(parent, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            closeChain();
            return false;
        }
        m_last.names.push_back(std::move(name));
        m_last.fds.push_back(fd);
        m_last.chain.emplace_back(info.st_dev, info.st_ino);
    }
    return true;
}

bool DestinationFolders::chainHolds() const
{
    // One name a level, each looked up in the folder above as held open, not followed.
    for (size_t level = 0; level < m_last.fds.size(); ++level) {
        const int parent = level == 0 ? m_rootFd : m_last.fds[level - 1];
        struct stat info {};
        if (::fstatat(parent, m_last.names[level].constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISDIR(info.st_mode) || std::pair(info.st_dev, info.st_ino) != m_last.chain[level])
            return false;
    }
    return true;
}

void DestinationFolders::closeChain()
{
    if (m_followedFd >= 0)
        ::close(m_followedFd);
    m_followedFd = -1;
    for (const int fd : m_last.fds)
        ::close(fd);
    m_last.fds.clear();
    m_last.names.clear();
    m_last.chain.clear();
}

Error DestinationFolders::make(const QString& GenreName, const QString& ArtistName, const QString& AlbumName,
                               const NamingBoxes& boxes, QString& DestDir, QString& folderKey)
{
    // The tracks of one album come one after another: a folder made and checked for the last
    // track is the same folder now if every name on the way from the destination still holds
    // the very folder it held (device and inode, and no link in its place, even one to a folder
    // moved elsewhere): one call a level where making and checking it again costs a dozen.
    // Anything else (a folder removed or replaced, or a link there from the start) goes the
    // whole way again.
    const auto same = [&](bool box, const QString& name, const QString& last) { return !box || name == last; };
    if (m_last.valid && m_last.genre == boxes.chkGenre && m_last.artist == boxes.chkArtist
        && m_last.album == boxes.chkAlbum && same(boxes.chkGenre, GenreName, m_last.GenreName)
        && same(boxes.chkArtist, ArtistName, m_last.ArtistName) && same(boxes.chkAlbum, AlbumName, m_last.AlbumName)
        && chainHolds()) {
        DestDir = m_last.DestDir;
        folderKey = m_last.folderKey;
        return {};
    }
    m_last.valid = false;
    closeChain();
    const Error error = makeAnew(GenreName, ArtistName, AlbumName, boxes, DestDir, folderKey);
    if (!error && openChain(DestDir)) {
        m_last.valid = true;
        m_last.genre = boxes.chkGenre;
        m_last.artist = boxes.chkArtist;
        m_last.album = boxes.chkAlbum;
        m_last.GenreName = GenreName;
        m_last.ArtistName = ArtistName;
        m_last.AlbumName = AlbumName;
        m_last.DestDir = DestDir;
        m_last.folderKey = folderKey;
        m_last.madeByRun = madeByThisRun(DestDir);
        m_last.chainMadeByRun = true;
        for (qsizetype end = DestDir.indexOf(QLatin1Char('/'), m_root.size()); end >= 0 && m_last.chainMadeByRun;
             end = DestDir.indexOf(QLatin1Char('/'), end + 1))
            m_last.chainMadeByRun = m_createdSet.contains(DestDir.left(end));
        // The identity was taken after the checks: a folder swapped in between is checked again.
        if (checkReal(DestDir)) {
            m_last.valid = false;
            closeChain();
        }
    }
    // A link on the way (one the user made between folders of the destination, say) cannot be
    // held folder by folder: the folder it leads to is opened and checked as a whole instead.
    if (!error && !m_last.valid)
        return openChecked(DestDir);
    return error;
}

bool DestinationFolders::liesInside(int folderFd) const
{
    // Checked on what was opened, by the kernel's own name for it: a swap after this check
    // cannot move the descriptor.
    char buffer[PATH_MAX];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(folderFd);
    const ssize_t length = ::readlink(self.constData(), buffer, sizeof buffer);
    QString real = length > 0 && static_cast<size_t>(length) < sizeof buffer && buffer[0] == '/'
                       ? QFile::decodeName(QByteArray(buffer, length))
                       : QString();
    if (!real.endsWith(QLatin1Char('/')))
        real += QLatin1Char('/');
    return real.size() >= 2 && real.startsWith(m_realRoot)
           && (m_realDevice.isEmpty() || !real.startsWith(m_realDevice));
}

Error DestinationFolders::openChecked(const QString& DestDir)
{
    if (m_followedFd >= 0)
        ::close(m_followedFd);
    m_followedFd = -1;
    const int fd = ::open(QFile::encodeName(DestDir).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Error::of(ErrorNumber::PathNotFound) : errorFromErrno(errno);
    if (!liesInside(fd)) {
        ::close(fd);
        return Error::of(ErrorNumber::BadFileName);
    }
    m_followedFd = fd;
    return {};
}

Error DestinationFolders::makeAnew(const QString& GenreName, const QString& ArtistName, const QString& AlbumName,
                                   const NamingBoxes& boxes, QString& DestDir, QString& folderKey)
{
    DestDir = m_root;
    Error error;
    // Each folder is made in the one above as opened and checked, so that a folder swapped for a
    // link on the way cannot have a new one made outside the destination.
    int parentFd = m_rootFd;
    if (boxes.chkGenre)
        error = enter(DestDir, GenreName, parentFd);
    if (boxes.chkArtist) {
        if (!error)
            error = enter(DestDir, ArtistName, parentFd);
        else
            DestDir += ArtistName + QLatin1Char('/');  // the folder the track was meant for, for messages
    }
    if (boxes.chkAlbum) {
        if (!error)
            error = enter(DestDir, AlbumName, parentFd);
        else
            DestDir += AlbumName + QLatin1Char('/');  // the folder the track was meant for, for messages
    }
    if (parentFd != m_rootFd)
        ::close(parentFd);
    // The name lists follow the folder itself, by its real path: a link to it must not hand out
    // one name twice. (Inode numbers would be shorter, but FAT drivers renumber a folder that
    // dropped out of the cache, which would start its list afresh in the middle of a run.)
    folderKey = nameKey(realFolder(DestDir));
    return error;
}

QString DestinationFolders::spelling(const QString& DestDir, const QString& name)
{
    // Keyed as the file system sees the path: two spellings that are one path in bytes are one
    // folder here too.
    const QString wanted = DestDir + name;
    const QString key = nameKey(wanted);
    if (const auto known = m_spellings.constFind(key); known != m_spellings.constEnd())
        return known.value();
    QString chosen = wanted;
    // In a folder this run made, every folder is one of its own and already known by the look-up
    // above: nothing to list.
    if (!madeByThisRun(DestDir) && !isFolder(wanted)) {
        // A folder that differs only in letter case is the same artist or album: on a disk that
        // tells case apart a second folder would split it and number its songs needlessly.
        // Listed once per folder and run (the destination itself would otherwise be listed again
        // for every new artist): a folder another program makes there meanwhile is not matched,
        // and mkdir then meets it or makes one beside it.
        auto listed = m_listings.find(DestDir);
        if (listed == m_listings.end()) {
            QHash<QString, QString> byFolded;
            const QStringList entries =
                QDir(DestDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
            for (const QString& entry : entries)
                if (const QString folded = nameKey(entry); !byFolded.contains(folded))
                    byFolded.insert(folded, entry);  // the first in name order wins
            listed = m_listings.insert(DestDir, byFolded);
        }
        if (const auto match = listed->constFind(nameKey(name)); match != listed->constEnd())
            chosen = DestDir + match.value();
    }
    m_spellings.insert(key, chosen);
    return chosen;
}

bool DestinationFolders::madeByThisRun(const QString& DestDir) const
{
    return DestDir.size() > 1 && m_createdSet.contains(DestDir.chopped(1));
}

Error DestinationFolders::checkReal(const QString& folder) const
{
    const QString real = canonicalFolder(folder);
    if (real.isEmpty())
        return {};  // gone again: the copy meets the missing folder itself
    const QString withSlash = real + QLatin1Char('/');
    if (!withSlash.startsWith(m_realRoot))
        return Error::of(ErrorNumber::BadFileName);  // a link that leads out of the destination
    if (!m_realDevice.isEmpty() && withSlash.startsWith(m_realDevice))
        return Error::of(ErrorNumber::BadFileName);  // never write to the iPod
    return {};
}

Error DestinationFolders::enter(QString& DestDir, const QString& name, int& parentFd)
{
    if (!isSingleName(name) || !pathInside(m_root, DestDir + name)) {
        DestDir += name + QLatin1Char('/');
        return Error::of(ErrorNumber::BadFileName);
    }
    const bool freshParent = madeByThisRun(DestDir);
    const QString path = spelling(DestDir, name);
    DestDir = path + QLatin1Char('/');
    if (parentFd < 0)
        return Error::of(ErrorNumber::PathNotFound);  // the destination itself could not be opened
    const QByteArray leaf = QFile::encodeName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    // In a folder the run just made the new one is made at once; mkdir itself says when it is
    // there already.
    if (freshParent || !isFolder(path)) {
        const int made = m_registry ? m_registry->makeFolder(parentFd, leaf.constData(), path)
                                    : ::mkdirat(parentFd, leaf.constData(), 0777);
        if (made == 0) {
            m_created << path;
            m_createdSet.insert(path);
        } else {
            const int err = errno;
            // EEXIST with a folder there: another program made it meanwhile, and it is not ours.
            struct stat info {};
            if (err != EEXIST || ::fstatat(parentFd, leaf.constData(), &info, 0) != 0 || !S_ISDIR(info.st_mode))
                // mkdir reports a missing folder above the new one as ENOENT: a path not found.
                return errorFromErrno(err == ENOENT ? ENOTDIR : err);
        }
    }
    // A link the user keeps between folders of the destination is followed; where it leads is
    // checked on the folder opened.
    const int fd = ::openat(parentFd, leaf.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)  // gone again, or swapped for something else
        return errno == ENOENT || errno == ENOTDIR ? Error::of(ErrorNumber::PathNotFound) : errorFromErrno(errno);
    if (!liesInside(fd)) {
        ::close(fd);
        return Error::of(ErrorNumber::BadFileName);
    }
    if (parentFd != m_rootFd)
        ::close(parentFd);
    parentFd = fd;
    return {};
}

void DestinationFolders::removeEmptyFolders()
{
    // Deepest first, so that an album folder goes before the artist folder above it. rmdir takes
    // only empty folders: whatever was copied, or put there by someone else, keeps its folder.
    for (qsizetype i = m_created.size() - 1; i >= 0; --i)
        ::rmdir(QFile::encodeName(m_created.at(i)).constData());
    m_created.clear();
    m_createdSet.clear();
    m_last.valid = false;
    closeChain();
}

QString trackFileName(const TrackRecord& track, const QString& ArtistName, const QString& AlbumName,
                      const NamingBoxes& boxes, NameCleaner& cleaner)
{
    QString FileName = track.Title;
    if (boxes.chkTrackNum && track.TrackNumber > 0) {
        // At least two digits ("07 "), without the cost of a format string for every file.
        QString number = QString::number(track.TrackNumber);
        if (number.size() < 2)
            number.prepend(QLatin1Char('0'));
        FileName = number + QLatin1Char(' ') + FileName;
    }
    if (boxes.chkAlbumName)
        FileName = AlbumName + QStringLiteral(" - ") + FileName;
    if (boxes.chkArtistName)
        FileName = ArtistName + QStringLiteral(" - ") + FileName;
    return cleaner.CleanName(FileName, true, QLatin1Char('.') + extensionOf(track.Path.toString()));
}

}  // namespace quillet
