// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/clean_name.h"
#include "copy/copy_error.h"
#include "copy/copy_options.h"
#include "copy/destination_check.h"
#include "copy/overwrite_answer.h"
#include "copy/scratch_registry.h"
#include "copy/tag_worker.h"
#include "library/error.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace quillet {

struct Library;
struct TrackDetails;
struct TrackRecord;
class Browser;
class CopyClock;
class CopyWindowPort;
enum class MessageIcon;
class EventPumpPort;
class OverwriteAsker;
class ProgressBarPort;
class Prompter;
class StatusLinePort;
class VolumeSpacePort;

inline const QString kCopyCaption = QStringLiteral(QT_TRANSLATE_NOOP("CopyRun", "&Copy to destination"));
inline const QString kCancelCaption = QStringLiteral(QT_TRANSLATE_NOOP("CopyRun", "&Cancel"));
/// The end message's button that opens the destination in the file manager.
inline const QString kOpenFolderCaption = QStringLiteral(QT_TRANSLATE_NOOP("CopyRun", "Open Folder"));
/// Asked once when the iPod goes away during a run; Retry waits for it to come back.
inline const QString kIPodDisconnected = QStringLiteral(
    QT_TRANSLATE_NOOP("CopyRun", "The iPod was disconnected. Plug it in again and choose Retry, or choose Cancel."));
/// The status line while a run waits for its iPod.
inline const QString kWaitingForIPod =
    QStringLiteral(QT_TRANSLATE_NOOP("CopyRun", "Waiting for the iPod to be plugged in again..."));

/// The controls and services a copy run works through. The window passes the same status line,
/// progress bar and event pump that its browser uses. All references; the owner outlives the run.
struct CopyControls {
    CopyWindowPort& window;
    DestinationBox& txtDestination;
    StatusLinePort& lblMessage;
    ProgressBarPort& prgCopy;
    EventPumpPort& eventPump;
    Prompter& prompter;
    OverwriteAsker& overwrite;
    VolumeSpacePort& volumes;
};

/// How the last cmdCopy_Click ended, with what the command line reports.
struct CopyRunSummary {
    enum class End {
        None,            // no run yet, or the click only asked a running one to stop
        NotStarted,      // the destination check or the free-space question ended the command
        Completed,       // the walk dealt with every ticked track ("Copy completed!" when none failed)
        Cancelled,       // a stop request, the overwrite question's Cancel, Abort in an error box
        StoppedByError,  // Cancel on "This drive is full." or an unexpected error
        Quit,            // the user chose to quit the program
    };
    End end = End::None;
    qint64 copiedFiles = 0;
    qint64 copiedBytes = 0;
    qint64 skippedExisting = 0;   // the overwrite answer was Skip
    qint64 failed = 0;            // an error answered Ignore
    qint64 playlistsWritten = 0;  // M3U8 files written with "Save playlists"
    qint64 tagged = 0;            // copies that got the library's values with "Write tags"
    qint64 keptOwnTags = 0;       // copies with "Write tags" that are not a format tags are written to
    qint64 covers = 0;            // with "Write tags": covers embedded into copies, plus cover.jpg files
    qint64 notCopied = 0;         // the ticked tracks not in the destination at the end and not skipped
    Error lastError;
    /// What failed and was given up, in order: "Artist – Title: reason" for a song, "PATH:
    /// reason" for a playlist or cover file.
    QStringList failures;
};

/// "Copied N files (SIZE), skipped K existing, F failed." and, before the full stop, ", N not
/// copied" when a ticked track is not in the destination (a failed one, or one a run that stopped
/// never reached) or the run stopped, ", P playlists", ", T tagged" and ", C covers" when
/// it wrote any, and ", K files kept their own tags" for copies with "Write tags" that are not a
/// tagged format.
QString copyRunSummaryLine(const CopyRunSummary& summary);

/// The copy run behind the Copy button: the destination and free-space checks, the walk over
/// every ticked track of the full library in library order, the naming, the overwrite question,
/// small and chunked copies, the error boxes with Abort, Retry and Ignore, and the clean-up that
/// hands the window back. Owned by the window (or the command line) beside its Browser; the
/// given-out names and the destination check's trial state live as long as it does. What a run
/// is asked to do comes whole with its start (CopyOptions).
class CopyRun {
  public:
    CopyRun(Library& library, Browser& browser, const CopyControls& controls);
    CopyRun(const CopyRun&) = delete;
    CopyRun& operator=(const CopyRun&) = delete;

    /// Starts a run with `options`; while one runs (the button reads "&Cancel"), asks it to stop
    /// (the options are then not looked at).
    void cmdCopy_Click(const CopyOptions& options);

    /// The window's close box during a run: the run asks "Are you sure you want to quit?" at
    /// its next cancel point, before a track or after a chunk of a chunked copy.
    void requestStopFromClose();
    /// A stop request like the Cancel button's (the command line's SIGINT and SIGTERM).
    void requestStop() { CancelCopy = true; }

    bool Copying = false;     // a run is in progress
    bool CancelCopy = false;  // the user asked to stop the run
    bool CUnload = false;     // the stop request came from closing the window
    double BytesCopied = 0;   // bytes of the tracks the run has finished, copied or skipped

    /// The clock the progress details read (the program's own unless given); kept by reference.
    void setClock(const CopyClock& clock) { m_clock = &clock; }

    const CopyRunSummary& lastRun() const { return m_summary; }
    NameCleaner& nameCleaner() { return m_names; }
    DestinationCheck& destinationCheck() { return m_check; }
    const OverwriteState& overwriteState() const { return m_overwrite; }
    /// The named scratch files and folders of the running copy, for a clean-up from another
    /// thread when the program must end at once.
    ScratchRegistry& scratchFiles() { return m_scratch; }

  private:
    enum class Flow { Next, Skip, Retry, EndRun, Quit };
    struct Run;

    Flow walk(Run& run);
    Flow copyTrack(Run& run, const TrackRecord& track);
    Flow cancelDecision();
    /// The cancel point inside a file (after a chunk, while tags are written): handles input and
    /// says whether to go on with the file; `quit` when the close box's question was answered Yes.
    bool goOnInsideAFile(bool& quit);
    /// The open, checked folder run.DestDir for the file to be written there.
    CopyError openFolder(Run& run);
    /// The message about a failure, and the user's answer to it. A failure to read the iPod whose
    /// root no longer reads (or holds another iPod) is the iPod gone: asked once, for the run.
    Flow onError(const CopyError& error, Run& run);
    /// "The iPod was disconnected."; Retry waits for the same iPod to be back.
    Flow onIPodLost(Run& run);
    /// A track or file given up (Ignore): counted as failed and named in the summary's failures.
    void noteFailure(const Run& run, const CopyError& error);
    /// Copies the track's file to run.DestDir + run.FileName; with `replace` false a file found
    /// there is kept and the copy gives error 58. `bytes` is the size of the file copied.
    CopyError copyOne(Run& run, const TrackRecord& track, bool replace, bool& stopped, bool& quit, qint64& bytes);
    void sweepScratch(Run& run);
    void finishSummary(const Run& run);
    QString genreFolderName(const TrackRecord& track);
    const TrackDetails* trackDetails(const TrackRecord& track) const;
    /// The overwrite question for a file that exists at `path` (nothing to ask when none does,
    /// nor when the run's options answer it): `write` says whether to write, `replace` whether a
    /// file found under the name may be replaced (only on the user's answer); a flow other than
    /// Next ends the run.
    Flow askBeforeReplacing(const Run& run, const QString& path, bool& write, bool& replace);
    void place(Run& run, const TrackRecord& track);
    Flow savePlaylists(Run& run);
    QByteArray albumCoverJpeg(Run& run, const TrackRecord& track);
    Flow writeCoverFile(Run& run, const TrackRecord& track);
    /// A playlist or cover file of the run written into the folder run.DestDir as it was
    /// checked, a failure asked about as a song's is; `written` says whether it landed (Ignore
    /// counts it as failed). With `replace` false a file found under the name is kept and
    /// `taken` set, for the caller's existing-file rule.
    Flow writeSmallFile(Run& run, const QString& path, const QByteArray& data, bool replace, bool& written,
                        bool& taken);
    void flashUnlessActive();
    /// The end message of a run that went through (`details` for the summary's), with "Open
    /// Folder" where the window can open the destination; a window in the background is flashed
    /// and the desktop told the text first.
    void tellTheEnd(const Run& run, const QString& text, const std::optional<QString>& details, MessageIcon icon);
    void removeScratch(const Run& run);
    void endOfRun(const Run* run);
    /// "Copying files... N of M" with the details the options ask for, `doneBytes` done.
    QString copyingStatus(const Run& run, const QString& prefix, double doneBytes) const;

    Library& m_library;
    Browser& m_browser;
    CopyControls m_c;
    NameCleaner m_names;
    TagWorker m_tagWorker;  // the tag step's thread, kept from one tagged file to the next
    DestinationCheck m_check;
    OverwriteState m_overwrite;
    CopyRunSummary m_summary;
    ScratchRegistry m_scratch;
    const CopyClock* m_clock;
};

}  // namespace quillet
