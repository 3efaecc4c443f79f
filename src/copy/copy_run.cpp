// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/copy_run.h"

#include "browser/browser.h"
#include "browser/browser_ports.h"
#include "copy/album_covers.h"
#include "copy/chunked_copy.h"
#include "copy/copy_ahead.h"
#include "copy/copy_finish.h"
#include "copy/copy_ports.h"
#include "copy/copy_progress.h"
#include "copy/destination_naming.h"
#include "copy/device_presence.h"
#include "copy/device_sources.h"
#include "copy/file_copy.h"
#include "copy/playlist_export.h"
#include "copy/scratch_file.h"
#include "copy/scratch_name.h"
#include "copy/tag_step.h"
#include "copy/tag_writer.h"
#include "copy/whole_file_write.h"
#include "library/library_tree.h"
#include "library/prompter.h"
#include "library/translated.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace quillet {

namespace {

constexpr qint64 kPaintIntervalMs = 40;
constexpr int kIPodPollMs = 250;  // how often a run waiting for its iPod looks for it

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

/// A name at the destination that the overwrite question must be asked about: a file, or a link
/// (even a dangling one, which the copy would otherwise replace unasked).
bool destinationFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() || (info.exists() && !info.isDir());
}

/// The file or folder a message names: a missing destination folder is named itself, not the
/// file that was to be written into it.
QString missingFolderOf(const CopyError& error, const QString& destination)
{
    return error.path == destination ? parentFolder(error.path) : error.path;
}

/// `deviceRoot` with every link resolved (the sources' real paths must lie inside it); empty for
/// no iPod, the root itself when it cannot be resolved.
QString realRootOf(const QString& deviceRoot)
{
    if (deviceRoot.isEmpty())
        return {};
    const QString real = QFileInfo(deviceRoot).canonicalFilePath();
    return real.isEmpty() ? deviceRoot : real;
}

/// "Artist – Title", as a message about a song names it.
QString songName(const QString& artist, const QString& title)
{
    return artist + QStringLiteral(" \u2013 ") + title;
}

/// The status line's start while a track is copied; the window's caption when it is minimised.
template <typename RunT> QString copyingPrefix(const RunT& run)
{
    return QCoreApplication::translate("CopyRun", "Copying files... %1 of %2").arg(run.FileNumber).arg(run.TrackTotal);
}

/// Why a copy step failed and at which end, as the summary's list of failures gives it.
QString failureReason(const CopyError& error)
{
    const bool missing = error.number == ErrorNumber::FileNotFound || error.number == ErrorNumber::PathNotFound;
    const QString reason = missing ? error.description : error.reason();
    return error.side == CopySide::Source ? QCoreApplication::translate("CopyRun", "%1 on the iPod").arg(reason)
                                          : QCoreApplication::translate("CopyRun", "%1 at the destination").arg(reason);
}

}  // namespace

QString copyRunSummaryLine(const CopyRunSummary& summary)
{
    // One sentence per language: the count of copied files decides its grammar, the other counts
    // stand as numbers.
    const auto count = [](qint64 n) { return static_cast<int>(std::min<qint64>(n, std::numeric_limits<int>::max())); };
    const int copied = count(summary.copiedFiles);
    const int playlists = count(summary.playlistsWritten);
    const int covers = count(summary.covers);
    const int kept = count(summary.keptOwnTags);
    QString line =
        QCoreApplication::translate("CopyRun", "Copied %n files (%1), skipped %2 existing, %3 failed", "", copied)
            .arg(Browser::GetSizeInText(static_cast<double>(summary.copiedBytes)))
            .arg(summary.skippedExisting)
            .arg(summary.failed);
    if (summary.notCopied > 0 || summary.end == CopyRunSummary::End::Cancelled
        || summary.end == CopyRunSummary::End::StoppedByError || summary.end == CopyRunSummary::End::Quit)
        line += QCoreApplication::translate("CopyRun", ", %1 not copied").arg(summary.notCopied);
    if (summary.playlistsWritten > 0)
        line += QCoreApplication::translate("CopyRun", ", %n playlists", "", playlists);
    if (summary.tagged > 0)
        line += QCoreApplication::translate("CopyRun", ", %1 tagged").arg(summary.tagged);
    if (summary.covers > 0)
        line += QCoreApplication::translate("CopyRun", ", %n covers", "", covers);
    if (summary.keptOwnTags > 0)  // not a failure: those copies are the iPod's files as they are
        line += QCoreApplication::translate("CopyRun", ", %n files kept their own tags", "", kept);
    return line + QLatin1Char('.');
}

/// One run's state, beside the options it was given (kept as they were at its start).
struct CopyRun::Run {
    explicit Run(const CopyOptions& given) : options(given) {}

    const CopyOptions options;
    QString DestRoot;
    QString DestDir;
    QString FileName;
    QString ArtistName;
    QString AlbumName;
    QString SourcePath;
    QString deviceRoot;
    QString realDeviceRoot;      // every link resolved: the sources' real paths must lie inside it
    QSet<QString> sweptFolders;  // folders already cleared of dead processes' scratch files
    qint64 FileNumber = 0;       // 64-bit: a 160 GB iPod holds more than 32767 songs
    qint64 TrackTotal = 0;
    std::optional<DestinationFolders> folders;  // the artist and album folders of this run
    std::optional<DeviceSources> sources;       // opens the tracks' files on the iPod
    std::optional<DevicePresence> presence;     // tells whether the iPod is still there
    QString Song;                               // "Artist – Title" of the track under way, for messages
    // Works ahead on the small files (not with tags). On the heap, so that each run's lock is new
    // memory to the thread sanitizer: a std::mutex ends without a call it can see, and one made
    // again in the same stack bytes by the next run looked to it like a destroyed lock.
    std::unique_ptr<CopyAhead> ahead;
    size_t trackIndex = 0;      // the track of the walk, counted from 0
    bool aheadTaken = false;    // the work ahead on this track was taken
    bool aheadStopped = false;  // no copies ahead any more (the drive was full)
    QString LibraryArtist;      // the artist's name as the library has it (the playlists show it)
    QString LibraryAlbum;
    qint64 tagged = 0;  // tagging counts of the copy under way, taken into the summary once it lands
    qint64 keptOwnTags = 0;
    qint64 embeddedCovers = 0;
    AlbumCovers covers;                    // with "Write tags": the covers from the iPod's artwork database
    PlacedTracks placed;                   // the tracks now in the destination, for the playlists
    QElapsedTimer sincePaint;              // since the window was last painted during the walk
    std::optional<CopyProgress> progress;  // the status line's bytes, speed and time left
    QString trackSong;                     // "Artist – Title" of the track the status line names
};

CopyRun::CopyRun(Library& library, Browser& browser, const CopyControls& controls)
    : m_library(library), m_browser(browser), m_c(controls)
{
    static const SteadyCopyClock steady;
    m_clock = &steady;
}

void CopyRun::requestStopFromClose()
{
    CancelCopy = true;
    CUnload = true;
}

QString CopyRun::copyingStatus(const Run& run, const QString& prefix, double doneBytes) const
{
    if (!run.progress)
        return prefix;
    return QCoreApplication::translate("CopyRun", "%1: %2, %3")
        .arg(prefix, run.trackSong, run.progress->details(doneBytes));
}

QString CopyRun::genreFolderName(const TrackRecord& track)
{
    // Cleaned like an artist folder; a track without a genre goes into UNKNOWN like one
    // without an artist.
    const QString genre = trackDetails(track) ? trackDetails(track)->Genre : QString();
    return m_names.CleanName(genre.isEmpty() ? kUnknown : genre, false, QString());
}

const TrackDetails* CopyRun::trackDetails(const TrackRecord& track) const
{
    const auto index = static_cast<size_t>(track.DetailIndex);
    return track.DetailIndex >= 0 && index < m_library.Details.size() ? &m_library.Details[index] : nullptr;
}

void CopyRun::flashUnlessActive()
{
    if (!m_c.window.isActiveWindow())
        m_c.window.flashWindow();
}

void CopyRun::tellTheEnd(const Run& run, const QString& text, const std::optional<QString>& details, MessageIcon icon)
{
    if (!m_c.window.isActiveWindow()) {
        m_c.window.flashWindow();
        m_c.window.notifyDesktop(text);
    }
    if (m_c.window.canOpenFolder()) {
        if (m_c.prompter.offeringMessage(translated("CopyRun", kOpenFolderCaption), text, details.value_or(QString()),
                                         icon, MessageButtons::Ok, kTitleQuillet)
            == MessageResult::Offered)
            m_c.window.openFolder(QDir::cleanPath(run.DestRoot));
    } else if (details) {
        m_c.prompter.detailedMessage(text, *details, icon, MessageButtons::Ok, kTitleQuillet);
    } else {
        m_c.prompter.message(text, icon, MessageButtons::Ok, kTitleQuillet);
    }
}

void CopyRun::cmdCopy_Click(const CopyOptions& options)
{
    if (m_browser.state().SearchRunning)
        return;
    if (m_c.window.copyButtonCaption() == kCancelCaption) {
        CancelCopy = true;
        return;
    }
    m_summary = CopyRunSummary{};
    m_summary.end = CopyRunSummary::End::NotStarted;

    // The checks. A stop here leaves everything as it was: nothing disabled, nothing copied.
    const DestinationCheck::Result checked = m_check.check(m_c.txtDestination, m_c.prompter, m_c.window.deviceRoot());
    if (checked.error) {
        m_c.prompter.message(checked.error.message(), MessageIcon::Critical, MessageButtons::Ok, kTitleError);
        m_summary.lastError = checked.error;
        return;
    }
    if (!checked.passed)
        return;
    const QString destination = m_c.txtDestination.text();
    const std::optional<VolumeSpace> volume = m_c.volumes.volumeOf(destination);
    if (!volume) {
        const Error error = Error::of(ErrorNumber::PathNotFound);
        m_c.prompter.message(error.message(), MessageIcon::Critical, MessageButtons::Ok, kTitleError);
        m_summary.lastError = error;
        return;
    }
    if (m_browser.state().SelectedSize > static_cast<double>(volume->bytesAvailable)) {
        const QString question =
            QCoreApplication::translate("CopyRun", "There is not enough space on drive %1 to copy all\r"
                                                   "of the selected files. Copy as much as possible?")
                .arg(volume->root);
        if (m_c.prompter.message(question, MessageIcon::Exclamation, MessageButtons::OkCancel, kTitleQuillet)
            != MessageResult::Ok)
            return;
    }

    // Preparation.
    Copying = true;
    m_c.window.setCopyButtonCaption(kCancelCaption);
    m_browser.DisableControls();
    m_c.window.setCopyControlsEnabled(false);
    m_c.prgCopy.setValue(0);
    m_c.lblMessage.setText(QCoreApplication::translate("CopyRun", "Please wait..."));
    m_c.prgCopy.setValue(0);
    BytesCopied = 0;

    Run run(options);
    run.DestRoot = destination.endsWith(QLatin1Char('/')) ? destination : destination + QLatin1Char('/');
    run.deviceRoot = m_c.window.deviceRoot();
    run.folders.emplace(run.DestRoot, run.deviceRoot, &m_scratch);
    run.realDeviceRoot = realRootOf(run.deviceRoot);
    run.sources.emplace(run.deviceRoot, run.realDeviceRoot);
    if (!run.deviceRoot.isEmpty())
        run.presence.emplace(run.deviceRoot);
    // The run copies from the library as loaded: a filtered view shown gives its ticks back first.
    m_browser.UpdateOldArtists();
    // Tags are written while the run waits, from the library, into the file it copies itself.
    if (!run.options.writeTags && run.folders->rootFd() >= 0) {
        std::vector<CopyAhead::Job> jobs;
        for (const ArtistRecord& artist : m_library.Artists)  // the walk's order
            for (const AlbumRecord& album : artist.Albums)
                for (const TrackRecord& track : album.Tracks)
                    if (artist.Checked && album.Checked && track.Checked)
                        jobs.push_back({track.Path.toString(), track.FileSize});
        run.ahead = std::make_unique<CopyAhead>(run.deviceRoot, run.realDeviceRoot, run.DestRoot, run.folders->rootFd(),
                                                &m_scratch, std::move(jobs));
    }
    run.TrackTotal = tickedTrackCount(m_library.Artists);
    if (run.options.progressDetails)
        run.progress.emplace(*m_clock, m_browser.state().SelectedSize);
    m_c.prgCopy.setMaximum(static_cast<float>(m_browser.state().SelectedSize));
    m_names.ResetNames = true;

    Flow ending = walk(run);
    if (ending == Flow::Next && run.options.savePlaylists)
        ending = savePlaylists(run);
    if (ending == Flow::Quit) {
        run.folders->removeEmptyFolders();
        Copying = false;
        m_summary.end = CopyRunSummary::End::Quit;
        finishSummary(run);
        removeScratch(run);  // the program ends: nothing of the stopped copy stays behind
        m_c.window.unloadWindow();
        return;
    }
    if (ending == Flow::Next) {
        m_summary.end = CopyRunSummary::End::Completed;
        removeScratch(run);
        m_c.prgCopy.setValue(static_cast<float>(m_browser.state().SelectedSize));
        finishSummary(run);
        // "Copy completed!" only when it is true; otherwise what the run did, and what failed and
        // why under it.
        if (m_summary.failed == 0 && m_summary.notCopied == 0)
            tellTheEnd(run, QCoreApplication::translate("CopyRun", "Copy completed!"), std::nullopt,
                       MessageIcon::Information);
        else if (run.options.summaryMessage)
            tellTheEnd(run, copyRunSummaryLine(m_summary), m_summary.failures.join(QChar(u'\n')),
                       MessageIcon::Exclamation);
    } else if (m_summary.end == CopyRunSummary::End::NotStarted) {
        m_summary.end = CopyRunSummary::End::Cancelled;
    }
    // Folders made for tracks that were then skipped, missing or never reached are not left behind.
    run.folders->removeEmptyFolders();
    finishSummary(run);
    endOfRun(&run);
    if (m_summary.end != CopyRunSummary::End::Completed || m_summary.notCopied > 0)
        m_c.lblMessage.setText(m_c.lblMessage.text()
                               + QCoreApplication::translate("CopyRun", ", %1 not copied").arg(m_summary.notCopied));
}

void CopyRun::finishSummary(const Run& run)
{
    // Every ticked track that is not in the destination now: the failed ones as well as those
    // a stopped run never reached. Only tracks are counted: a playlist or cover file is none.
    m_summary.notCopied = std::max<qint64>(0, run.TrackTotal - m_summary.copiedFiles - m_summary.skippedExisting);
}

CopyRun::Flow CopyRun::walk(Run& run)
{
    // Indexes, looked up afresh after every track, and a copy of the track: the input handled at
    // the cancel points must not leave the walk holding a reference into a tree that changed.
    const ArtistList& Artists = m_library.Artists;
    for (size_t a = 0; a < Artists.size(); ++a) {
        if (!Artists[a].Checked)
            continue;
        // No new name list per artist or album: the lists are kept per destination folder for the
        // whole run, so "AC/DC" and a later "ACDC" (the same folder) never share a file name.
        run.ArtistName = m_names.CleanName(Artists[a].Name, false, QString());
        run.LibraryArtist = Artists[a].Name;
        for (size_t b = 0; a < Artists.size() && b < Artists[a].Albums.size(); ++b) {
            if (!Artists[a].Albums[b].Checked)
                continue;
            run.AlbumName = m_names.CleanName(Artists[a].Albums[b].Name, false, QString());
            run.LibraryAlbum = Artists[a].Albums[b].Name;
            for (size_t t = 0;
                 a < Artists.size() && b < Artists[a].Albums.size() && t < Artists[a].Albums[b].Tracks.size(); ++t) {
                if (!Artists[a].Albums[b].Tracks[t].Checked)
                    continue;
                const TrackRecord track = Artists[a].Albums[b].Tracks[t];
                const Flow flow = copyTrack(run, track);
                ++run.trackIndex;
                if (flow == Flow::EndRun || flow == Flow::Quit)
                    return flow;
            }
        }
    }
    return Flow::Next;
}

bool CopyRun::goOnInsideAFile(bool& quit)
{
    m_c.eventPump.processEvents();
    if (!CancelCopy)
        return true;
    // The close box asks here as at every other cancel point; No goes on with this file.
    if (!CUnload)
        return false;
    const Flow decision = cancelDecision();
    quit = decision == Flow::Quit;
    return decision == Flow::Next;
}

CopyRun::Flow CopyRun::cancelDecision()
{
    if (!CUnload)
        return Flow::EndRun;
    if (m_c.prompter.message(QCoreApplication::translate("CopyRun", "Are you sure you want to quit?"),
                             MessageIcon::Question, MessageButtons::YesNo, kTitleQuillet)
        == MessageResult::Yes)
        return Flow::Quit;
    CancelCopy = false;
    CUnload = false;
    return Flow::Next;
}

CopyRun::Flow CopyRun::onError(const CopyError& error, Run& run)
{
    m_summary.lastError = error;
    flashUnlessActive();
    // A file of the iPod that cannot be read while the iPod's root no longer reads, or holds
    // another iPod, is no fault of that song: the iPod is gone, and every song after it would
    // fail as well.
    if (error.side == CopySide::Source && run.presence && !run.presence->present())
        return onIPodLost(run);
    // A message about a song names the song, then the file or folder that failed and which end
    // it is on, then why, where the first line does not say it already.
    const auto aboutSong = [&](const QString& text) {
        return run.Song.isEmpty() ? text : run.Song + QChar(u'\r') + text;
    };
    auto abortRetryIgnore = [&](const QString& text, MessageIcon icon) {
        switch (m_c.prompter.message(aboutSong(text), icon, MessageButtons::AbortRetryIgnore, kTitleError)) {
        case MessageResult::Retry:
            return Flow::Retry;
        case MessageResult::Ignore:
            return Flow::Skip;
        default: {
            // Abort, or a box closed without an answer. Not quitting goes on with the next
            // step: the failed one is not repeated without being asked to.
            const Flow decision = cancelDecision();
            return decision == Flow::Next ? Flow::Skip : decision;
        }
        }
    };
    // Any failure to open or read one of the iPod's files concerns that track alone; only faults
    // of the destination or of the program itself stop the run.
    const QString destination = run.DestDir + run.FileName;
    if (error.side == CopySide::Source) {
        switch (error.number) {
        case ErrorNumber::FileNotFound:
            return abortRetryIgnore(
                QCoreApplication::translate("CopyRun", "File not found: %1 on the iPod").arg(quoted(error.path)),
                MessageIcon::Exclamation);
        case ErrorNumber::PathNotFound:
            return abortRetryIgnore(QCoreApplication::translate("CopyRun", "Path not found: %1 on the iPod")
                                        .arg(quoted(parentFolder(error.path))),
                                    MessageIcon::Exclamation);
        default:
            return abortRetryIgnore(
                QCoreApplication::translate("CopyRun", "Unable to read file: %1 on the iPod").arg(quoted(error.path))
                    + QChar(u'\r') + error.message(),
                MessageIcon::Critical);
        }
    }
    // The folder the file goes into is called a folder: it is the one the run could not make or
    // enter.
    const bool folder = QDir::cleanPath(error.path) == QDir::cleanPath(run.DestDir);
    switch (error.number) {
    case ErrorNumber::FileNotFound:
    case ErrorNumber::PathNotFound:
        return abortRetryIgnore(QCoreApplication::translate("CopyRun", "Path not found: %1 at the destination")
                                    .arg(quoted(missingFolderOf(error, destination))),
                                MessageIcon::Exclamation);
    case ErrorNumber::PermissionDenied:
        return abortRetryIgnore(
            (folder ? QCoreApplication::translate("CopyRun", "Unable to create folder: %1 at the destination")
                    : QCoreApplication::translate("CopyRun", "Unable to create file: %1 at the destination"))
                    .arg(quoted(error.path))
                + QChar(u'\r') + error.reason(),
            MessageIcon::Critical);
    case ErrorNumber::DiskFull:
        if (run.options.continueWhenFull) {
            m_c.prompter.message(QCoreApplication::translate("CopyRun", "This drive is full."),
                                 MessageIcon::Exclamation, MessageButtons::Ok, kTitleError);
            return Flow::Skip;
        }
        if (m_c.prompter.message(QCoreApplication::translate("CopyRun", "This drive is full."),
                                 MessageIcon::Exclamation, MessageButtons::RetryCancel, kTitleError)
            == MessageResult::Retry)
            return Flow::Retry;
        m_summary.end = CopyRunSummary::End::StoppedByError;
        {
            const Flow decision = cancelDecision();
            return decision == Flow::Next ? Flow::Skip : decision;
        }
    default:
        m_c.prompter.message(
            aboutSong((folder ? QCoreApplication::translate("CopyRun", "Unable to create folder: %1 at the destination")
                              : QCoreApplication::translate("CopyRun", "Unable to write file: %1 at the destination"))
                          .arg(quoted(error.path))
                      + QChar(u'\r')
                      + QCoreApplication::translate("Error", "Error %1: %2").arg(error.number).arg(error.reason())),
            MessageIcon::Critical, MessageButtons::Ok, kTitleError);
        m_summary.end = CopyRunSummary::End::StoppedByError;
        return Flow::EndRun;
    }
}

CopyRun::Flow CopyRun::onIPodLost(Run& run)
{
    // Nothing of the iPod stays open meanwhile: an open file or folder would keep the system
    // from letting go of a volume that was pulled out, and it could never be mounted again.
    // The work ahead ends with it; the rest of the run copies each file in its turn.
    run.ahead.reset();
    run.sources.reset();
    if (m_c.prompter.message(translated("CopyRun", kIPodDisconnected), MessageIcon::Exclamation,
                             MessageButtons::RetryCancel, kTitleError)
        != MessageResult::Retry)
        return Flow::EndRun;  // as the Cancel button ends it
    const QString status = m_c.lblMessage.text();
    m_c.lblMessage.setText(translated("CopyRun", kWaitingForIPod));
    for (;;) {
        m_c.eventPump.processEvents();
        if (CancelCopy) {
            const Flow decision = cancelDecision();
            if (decision != Flow::Next)
                return decision;
        }
        if (run.presence->present())
            break;
        m_c.window.waitForAWhile(kIPodPollMs);
    }
    m_c.lblMessage.setText(status);
    run.realDeviceRoot = realRootOf(run.deviceRoot);
    run.sources.emplace(run.deviceRoot, run.realDeviceRoot);
    return Flow::Retry;  // the same song again, from its start
}

void CopyRun::noteFailure(const Run& run, const CopyError& error)
{
    ++m_summary.failed;
    m_summary.failures << (run.Song.isEmpty() ? error.path : run.Song) + QStringLiteral(": ") + failureReason(error);
}

CopyError CopyRun::openFolder(Run& run)
{
    // Every file is made and named in the folder the run checked, held open: a folder that is
    // swapped for a link meanwhile cannot lead the copy out of the destination. Only after an
    // ignored error of the folder's own is there none yet, and the folder may be there by now.
    if (run.folders->folderFd() >= 0)
        return {};
    return CopyError::at(CopySide::Destination, run.folders->openChecked(run.DestDir), run.DestDir);
}

void CopyRun::sweepScratch(Run& run)
{
    // Once per folder and run: scratch files of programs that were killed meanwhile go. A folder
    // this run made holds none.
    const QString& folder = run.DestDir;
    if (!run.sweptFolders.contains(folder)) {
        run.sweptFolders.insert(folder);
        if (!run.folders->madeByThisRun(folder))
            removeStaleScratchFiles(run.folders->folderFd());
    }
}

CopyError CopyRun::copyOne(Run& run, const TrackRecord& track, bool replace, bool& stopped, bool& quit, qint64& bytes)
{
    stopped = false;
    quit = false;
    bytes = 0;
    const QString destination = run.DestDir + run.FileName;
    if (CopyError error = openFolder(run))
        return error;
    SourceFile source;
    int copied = -1;                     // the file copied ahead, unnamed
    if (run.ahead && !run.aheadTaken) {  // a retry opens and copies afresh
        run.aheadTaken = true;
        run.ahead->take(run.trackIndex, run.SourcePath, source, copied);
    }
    if (copied >= 0) {
        // Named where it is: only in folders the run made, on the volume it was made on.
        if (track.FileSize <= kChunkBytes && run.folders->chainMadeByThisRun() && run.folders->folderFd() >= 0
            && run.folders->folderDevice() == run.ahead->device()) {
            struct stat info {};
            bytes = ::fstat(copied, &info) == 0 ? info.st_size : track.FileSize;
            ScratchFile scratch(&m_scratch);
            scratch.adoptUnnamed(copied, run.DestDir.chopped(1), run.folders->folderFd());
            return scratch.commit(destination, replace);
        }
        ::close(copied);  // and copied here after all
    }
    if (source.fd() < 0)
        if (CopyError error = run.sources->open(source, run.SourcePath))
            return error;
    // With "Write tags" the library's values go into the finished scratch file, before it takes
    // its name: a destination name never holds a half-tagged file, and the iPod's file is never
    // opened for writing.
    BeforeCommit tagCopy;
    if (run.options.writeTags)
        tagCopy = [&](int fd) -> CopyError {
            // The track's own names, as its database spells them; the folders keep the group's.
            const TagValues values{track.Title,
                                   trackArtist(m_library, track, run.LibraryArtist),
                                   trackAlbum(m_library, track, run.LibraryAlbum),
                                   track.TrackNumber,
                                   trackDetails(track),
                                   albumCoverJpeg(run, track)};
            bool coverEmbedded = false;
            // TagLib works on a thread of its own meanwhile; the window keeps answering, and a stop
            // request is a cancel point as after a chunk (the close box asks; No goes on tagging).
            const std::optional<TagOutcome> outcome = writeTagsWhileWaiting(
                m_tagWorker, fd, extensionOf(track.Path.toString()), values, [&] { return goOnInsideAFile(quit); },
                &coverEmbedded);
            if (!outcome) {  // given up: the half-tagged scratch file never takes the name
                stopped = true;
                return CopyError::at(CopySide::Destination, errorFromErrno(ECANCELED), destination);
            }
            switch (*outcome) {
            case TagOutcome::Tagged:
                ++run.tagged;
                run.embeddedCovers += coverEmbedded ? 1 : 0;
                return {};
            case TagOutcome::KeptOwnTags:
                ++run.keptOwnTags;
                return {};
            case TagOutcome::SaveFailed:
                break;
            }
            ++run.keptOwnTags;  // saving failed part-way: the copy is made again, untagged
            return copyAgain(source, fd, destination);
        };
    // The database's size decides only when the file is not larger: a file far larger than the
    // database says still goes in chunks, so that the window keeps answering.
    if (std::max<qint64>(track.FileSize, source.size()) > kChunkBytes) {
        // Not worth minutes of copying to find the name taken at the end (which the commit
        // still makes sure of).
        if (!replace && destinationFileExists(destination))
            return CopyError::at(CopySide::Destination, Error::of(ErrorNumber::FileAlreadyExists), destination);
        sweepScratch(run);
        bytes = source.size();
        const NewCopyResult result = NewCopy(
            source, destination, run.folders->folderFd(), kChunkBytes,
            [&](qint64 done) {
                m_c.prgCopy.setValue(static_cast<float>(static_cast<double>(done) + BytesCopied));
                if (run.progress)
                    m_c.lblMessage.setText(
                        copyingStatus(run, copyingPrefix(run), static_cast<double>(done) + BytesCopied));
                return goOnInsideAFile(quit);
            },
            &m_scratch, true, tagCopy, replace);
        stopped = stopped || !result.Ok;  // a stop in the tag step ends the copy with an error
        return result.error;
    }
    sweepScratch(run);
    bytes = source.size();
    return copyFileViaTemporary(source, destination, &m_scratch, true, tagCopy, run.folders->folderFd(), replace);
}

CopyRun::Flow CopyRun::copyTrack(Run& run, const TrackRecord& track)
{
    m_c.eventPump.processEvents();
    if (CancelCopy) {
        const Flow decision = cancelDecision();
        if (decision != Flow::Next)
            return decision;
    }
    ++run.FileNumber;
    m_c.prgCopy.setValue(static_cast<float>(BytesCopied));
    const QString status = copyingPrefix(run);
    run.trackSong = songName(run.LibraryArtist, track.Title);
    m_c.lblMessage.setText(copyingStatus(run, status, BytesCopied));
    if (m_c.window.isMinimized())
        m_c.window.setWindowCaption(status);
    // Painted at once, but no more often than the eye can follow: with small files a repaint of
    // the whole window per file would cost more than the copy.
    if (!run.sincePaint.isValid() || run.sincePaint.elapsed() >= kPaintIntervalMs) {
        m_c.window.repaintWindow();
        run.sincePaint.start();
    }

    const NamingBoxes& boxes = run.options.boxes;
    run.aheadTaken = false;
    run.FileName.clear();
    run.SourcePath = track.Path.toString();
    run.Song = songName(run.LibraryArtist, track.Title);
    QString folderKey;
    // A skipped track (its name leads out of the destination, or Ignore on a bad one) still
    // counts as done, so that the bar moves past it.
    const auto skipTrack = [&](const CopyError& error) {
        noteFailure(run, error);
        BytesCopied += static_cast<double>(track.FileSize);
        return Flow::Next;
    };
    // Cleaned once per track, and only when a genre folder is asked for.
    const QString genreName = boxes.chkGenre ? genreFolderName(track) : QString();
    bool folderChecked = false;  // the folder lies inside the destination, made and checked
    for (;;) {
        const Error error = run.folders->make(genreName, run.ArtistName, run.AlbumName, boxes, run.DestDir, folderKey);
        if (!error) {
            folderChecked = true;
            break;
        }
        const CopyError failed = CopyError::at(CopySide::Destination, error, QDir::cleanPath(run.DestDir));
        const Flow flow = onError(failed, run);
        if (flow == Flow::Retry) {
            run.folders->refresh();
            continue;
        }
        if (flow != Flow::Skip)
            return flow;
        if (error.number == ErrorNumber::BadFileName)
            return skipTrack(failed);  // nothing may be written where that folder leads
        break;                         // Ignore: on with the name; the copy then meets the missing folder itself
    }
    m_names.useFolder(folderKey);
    if (run.ahead)  // copies made ahead serve only where they can be named
        run.ahead->setCopiesWanted(run.folders->chainMadeByThisRun());
    run.FileName = trackFileName(track, run.ArtistName, run.AlbumName, boxes, m_names);
    // One name in a checked folder lies inside the destination: only a folder that was not made
    // needs the whole path looked at.
    if (!isSingleName(run.FileName) || (!folderChecked && !pathInside(run.DestRoot, run.DestDir + run.FileName))) {
        const CopyError badName =
            CopyError::at(CopySide::Destination, Error::of(ErrorNumber::BadFileName), run.DestDir + run.FileName);
        const Flow flow = onError(badName, run);
        return flow == Flow::Skip || flow == Flow::Retry ? skipTrack(badName) : flow;
    }

    const QString destination = run.DestDir + run.FileName;
    bool copy = true;
    // A file found under the name is replaced only on the user's answer. Every commit keeps what
    // it finds unless that answer was given, so a file another program (or a second run) puts
    // there while the song is copied is asked about, or skipped, like one that was there before.
    bool replace = false;
    const auto skipExisting = [&] {
        ++m_summary.skippedExisting;
        place(run, track);  // the file there is taken to be this track: the playlists name it
    };
    // In a folder this run made lie only this run's files, under names unique there: nothing to
    // ask first. Elsewhere the question comes before the copy.
    if (!run.folders->folderMadeByThisRun()) {
        if (const Flow asked = askBeforeReplacing(run, destination, copy, replace); asked != Flow::Next)
            return asked;
        if (!copy)
            skipExisting();
    }

    while (copy) {
        bool stopped = false;
        bool quit = false;
        qint64 bytes = 0;
        run.tagged = 0;
        run.keptOwnTags = 0;
        run.embeddedCovers = 0;
        CopyError error = copyOne(run, track, replace, stopped, quit, bytes);
        // Copies made ahead take room: a full destination is only full once they are gone.
        if (!stopped && error.number == ErrorNumber::DiskFull && run.ahead && !run.aheadStopped) {
            run.aheadStopped = true;
            run.ahead->stopCopies();
            error = copyOne(run, track, replace, stopped, quit, bytes);
        }
        if (stopped)
            return quit ? Flow::Quit : Flow::EndRun;
        if (!replace && error.number == ErrorNumber::FileAlreadyExists && error.side == CopySide::Destination) {
            if (const Flow asked = askBeforeReplacing(run, destination, copy, replace); asked != Flow::Next)
                return asked;
            if (!copy)
                skipExisting();
            continue;
        }
        if (!error) {
            ++m_summary.copiedFiles;
            m_summary.copiedBytes += bytes;  // the file's own size: the database's may be wrong
            m_summary.tagged += run.tagged;
            m_summary.keptOwnTags += run.keptOwnTags;
            m_summary.covers += run.embeddedCovers;
            if (run.options.onFileCopied)
                run.options.onFileCopied(destination);
            place(run, track);
            if (run.options.coverFiles())
                if (const Flow flow = writeCoverFile(run, track); flow != Flow::Next)
                    return flow;
            break;
        }
        const Flow flow = onError(error, run);
        if (flow == Flow::Retry) {
            if (error.side == CopySide::Destination)
                run.folders->refresh();
            continue;
        }
        if (flow != Flow::Skip)
            return flow;
        noteFailure(run, error);
        break;
    }
    BytesCopied += static_cast<double>(track.FileSize);
    return Flow::Next;
}

CopyRun::Flow CopyRun::askBeforeReplacing(const Run& run, const QString& path, bool& write, bool& replace)
{
    write = true;
    // "Replace" for all stands also for a file that turns up later; nothing else replaces.
    replace = m_overwrite.OverwriteForAll && m_overwrite.OverwriteChoice == OverwriteAnswer::Replace;
    if (!destinationFileExists(path))
        return Flow::Next;
    if (!m_overwrite.OverwriteForAll) {
        m_overwrite.OverwritePath = path;
        m_overwrite.ask();  // until a button is pressed the answer is Cancel
        if (run.options.existingFiles == ExistingFiles::Ask) {
            flashUnlessActive();
            m_c.overwrite.askOverwrite(m_overwrite);
        } else {  // answered for the whole run before it started
            m_overwrite.answer(run.options.existingFiles == ExistingFiles::Replace ? OverwriteAnswer::Replace
                                                                                   : OverwriteAnswer::Skip,
                               true);
        }
    }
    if (m_overwrite.OverwriteChoice == OverwriteAnswer::Replace) {
        replace = true;
        return Flow::Next;
    }
    write = false;
    replace = false;
    if (m_overwrite.OverwriteChoice == OverwriteAnswer::Skip)
        return Flow::Next;
    // Cancel: not quitting leaves the file as it is, it was never agreed to replace it.
    return cancelDecision();
}

void CopyRun::place(Run& run, const TrackRecord& track)
{
    if (track.DetailIndex < 0 || !run.options.savePlaylists)  // only the playlists ask where it went
        return;
    const TrackDetails* details = trackDetails(track);
    run.placed[track.DetailIndex] =
        PlacedTrack{(run.DestDir + run.FileName).mid(run.DestRoot.size()), run.LibraryArtist, track.Title,
                    details ? details->DurationMs : std::nullopt};
}

CopyRun::Flow CopyRun::savePlaylists(Run& run)
{
    // The playlists folder is made like an artist folder (a "playlists" already there is used)
    // and its names are given out like song names, so a playlist never takes a song's file.
    const NamingBoxes folderOnly{.chkArtist = true};
    run.Song.clear();  // messages about a playlist name its file
    for (const PlaylistRecord& playlist : m_library.Playlists) {
        const QByteArray text = m3u8Text(playlist, run.placed);
        if (text.isEmpty())
            continue;  // none of its tracks is in the destination
        m_c.eventPump.processEvents();
        if (CancelCopy) {
            const Flow decision = cancelDecision();
            if (decision != Flow::Next)
                return decision;
        }
        QString folderKey;
        run.SourcePath.clear();
        run.FileName.clear();
        for (;;) {
            const Error error =
                run.folders->make(QString(), kPlaylistsFolder, QString(), folderOnly, run.DestDir, folderKey);
            if (!error)
                break;
            const Flow flow = onError(CopyError::at(CopySide::Destination, error, QDir::cleanPath(run.DestDir)), run);
            if (flow == Flow::Retry) {
                run.folders->refresh();
                continue;
            }
            return flow == Flow::Skip ? Flow::Next : flow;  // Ignore: no playlists without their folder
        }
        m_names.useFolder(folderKey);
        run.FileName = m_names.CleanName(playlist.Name, true, QStringLiteral(".m3u8"));
        const QString path = run.DestDir + run.FileName;
        bool write = true;
        bool replace = false;
        if (const Flow asked = askBeforeReplacing(run, path, write, replace); asked != Flow::Next)
            return asked;
        bool written = false;
        while (write) {
            bool taken = false;
            if (const Flow flow = writeSmallFile(run, path, text, replace, written, taken); flow != Flow::Next)
                return flow;
            if (!taken)
                break;
            // Someone put a file there since the question: it is asked about in its turn.
            if (const Flow asked = askBeforeReplacing(run, path, write, replace); asked != Flow::Next)
                return asked;
        }
        if (written)
            ++m_summary.playlistsWritten;
    }
    return Flow::Next;
}

CopyRun::Flow CopyRun::writeSmallFile(Run& run, const QString& path, const QByteArray& data, bool replace,
                                      bool& written, bool& taken)
{
    written = false;
    taken = false;
    for (;;) {
        CopyError error = openFolder(run);
        if (!error)
            error = writeWholeFileIn(run.folders->folderFd(), run.DestDir.chopped(1), path, data, replace, &m_scratch);
        if (!error) {
            written = true;
            return Flow::Next;
        }
        if (!replace && error.number == ErrorNumber::FileAlreadyExists) {
            taken = true;
            return Flow::Next;
        }
        const Flow flow = onError(error, run);
        if (flow == Flow::Retry) {
            run.folders->refresh();
            continue;
        }
        if (flow != Flow::Skip)
            return flow;
        noteFailure(run, error);  // Ignore: the run goes on without it
        return Flow::Next;
    }
}

QByteArray CopyRun::albumCoverJpeg(Run& run, const TrackRecord& track)
{
    const QString album = run.LibraryArtist + QChar(u'\n') + run.LibraryAlbum;
    return run.covers.jpegOf(m_library, track, run.deviceRoot, album);
}

CopyRun::Flow CopyRun::writeCoverFile(Run& run, const TrackRecord& track)
{
    // An album folder gets the cover of the first track copied into it that has one, unless it
    // holds a cover file already (the user's, or one of an earlier run, is kept). It is written
    // beside its place and renamed when complete, as the music is. The tracks without an album
    // share one folder named for none: it is no album, so no one cover stands for it.
    const QString folder = run.DestDir;
    if (run.LibraryAlbum == kUnknown || !run.covers.coverFileWanted(folder))
        return Flow::Next;
    const QByteArray jpeg = albumCoverJpeg(run, track);
    if (jpeg.isEmpty())
        return Flow::Next;  // a later track of the folder may have a cover
    run.covers.coverFileSettled(folder);
    if (holdsCoverFile(folder))
        return Flow::Next;
    run.FileName = kCoverFileName;  // what a message about it names
    bool written = false;
    bool taken = false;  // a cover file turned up meanwhile: it is kept
    run.Song.clear();    // the cover is the album's: a message about it names the file alone
    const Flow flow = writeSmallFile(run, folder + kCoverFileName, jpeg, false, written, taken);
    if (written)
        ++m_summary.covers;
    return flow;
}

void CopyRun::removeScratch(const Run& run)
{
    // Only this run's own scratch files are deleted (each copy removes its own; this catches
    // any left), and the scratch folder only when the run made it and nothing else is in it:
    // with the artist folders on, an artist called "tmp" has its songs there, and a track may
    // even be called tmp/copy.tmp.
    Q_UNUSED(run);
    m_scratch.removeAll();
}

void CopyRun::endOfRun(const Run* run)
{
    if (run)
        removeScratch(*run);
    m_overwrite.OverwriteForAll = false;
    CancelCopy = false;
    CUnload = false;
    Copying = false;
    m_c.window.setWindowCaption(kTitleQuillet);
    m_browser.EnableControls();
    m_c.window.setCopyControlsEnabled(true);
    m_c.window.setCopyButtonCaption(kCopyCaption);
    m_c.prgCopy.setValue(0);
    m_browser.CalculateSize(false);
}

}  // namespace quillet
