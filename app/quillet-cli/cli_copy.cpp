// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet-cli copy ROOT DEST [options]: ticks what the type filter and the search text leave in
// view (everything without them) and runs the window's copy run into DEST, answering its
// questions from the options or on the terminal.
//
// Exit status: 0 every ticked track copied or skipped as existing, 1 a file failed, the run was
// stopped, DEST cannot be made or used, the library was read only in part (its tracks are
// copied) or standard output could not be written, 2 usage, 3 nothing could be loaded, 4 a
// question before the run was answered Cancel (or could not be asked), 130 SIGINT and 143
// SIGTERM (the first acts as the Cancel button; a second one ends the program at once, after
// removing the run's scratch files).

#include "cli_commands.h"
#include "cli_load.h"
#include "cli_output.h"

#include "browser/browser.h"
#include "copy/copy_run.h"
#include "headless/headless_controls.h"
#include "library/caseless_key.h"
#include "library/library_tree.h"
#include "library/prompter.h"
#include "library/sqlite_private_copy.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace quillet::cli {

namespace {

int copyUsage(const QString& complaint)
{
    return usageError("copy", complaint);
}

/// The command's arguments: what to load and tick, how to talk, and what the run is asked to do.
struct Options {
    QString root;
    QString dest;
    QString tab = kTabAllFiles;
    QString search;
    bool yes = false;
    bool quiet = false;     // errors, questions and the summary line only
    bool verbose = false;   // also each file as it is copied
    QStringList playlists;  // --playlist: copy only these playlists' tracks
    LoadRequest load;       // --from-files, --unlisted
    /// --folders, --name, --existing, --playlists, --tags and --yes; the summary line comes on
    /// standard output instead of a message.
    CopyOptions copy{.boxes = {.chkArtist = true, .chkAlbum = true, .chkTrackNum = true},
                     .existingFiles = ExistingFiles::Skip,
                     .summaryMessage = false};
};

/// Parses a comma list of `allowed` words ("none" alone for none); false on a word not allowed.
bool parseList(const QString& value, const QStringList& allowed, QStringList& words)
{
    words = value.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (words == QStringList{QStringLiteral("none")}) {
        words.clear();
        return true;
    }
    for (const QString& word : words)
        if (!allowed.contains(word))
            return false;
    return true;
}

/// SIGINT and SIGTERM, blocked (main blocks them before anything else, so that one in the first
/// milliseconds is not lost) and read through a signalfd by a thread of their own: the first asks
/// the copy run to stop at its next cancel point, which it polls; the second ends the program at
/// once, after the clean-up given to onSecondSignal, even while the copy is stuck on a stalled
/// device. A question on the terminal wakes up for the first through noticeFd. A poll also reads
/// the signalfd itself: a signal that came before it counts even when the thread has not run yet.
class StopSignals {
  public:
    StopSignals()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_set, &m_previous);
        m_fd = signalfd(-1, &m_set, SFD_NONBLOCK | SFD_CLOEXEC);
        if (m_fd >= 0 && ::pipe2(m_quit, O_CLOEXEC) == 0 && ::pipe2(m_notice, O_CLOEXEC | O_NONBLOCK) == 0)
            m_watcher = std::thread([this] { watch(); });
    }
    ~StopSignals()
    {
        if (m_watcher.joinable()) {
            const char stop = 's';
            while (::write(m_quit[1], &stop, 1) < 0 && errno == EINTR) {
            }
            m_watcher.join();
        }
        // Consumed, so that unblocking does not deliver them again.
        signalfd_siginfo info{};
        while (m_fd >= 0 && ::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            noteFirst(static_cast<int>(info.ssi_signo));
        for (const int fd : {m_fd, m_quit[0], m_quit[1], m_notice[0], m_notice[1]})
            if (fd >= 0)
                ::close(fd);
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// Whether a stop signal has arrived. One that the kernel holds for the watcher counts too:
    /// the thread may not have been scheduled yet, and a stop that came before the run starts
    /// must keep it from starting (and must not be lost when the run ends first).
    bool poll()
    {
        if (m_first.load() != 0)
            return true;
        // Under the lock a signal is either still in the signalfd or noted, never only read; a
        // second one is left there for the watcher.
        const std::lock_guard lock(m_readMutex);
        if (m_first.load() != 0)
            return true;
        signalfd_siginfo info{};
        if (m_fd >= 0 && ::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            noteFirst(static_cast<int>(info.ssi_signo));
        return m_first.load() != 0;
    }
    bool received() { return poll(); }
    /// 128 + the number of the first stop signal: 130 for SIGINT, 143 for SIGTERM.
    int exitStatus() const { return 128 + m_first.load(); }
    /// Readable once a stop signal has arrived.
    int noticeFd() const { return m_notice[0]; }
    /// What a second signal does before the program ends.
    void onSecondSignal(std::function<void()> cleanUp)
    {
        const std::lock_guard lock(m_mutex);
        m_cleanUp = std::move(cleanUp);
    }

  private:
    void noteFirst(int signal)
    {
        int none = 0;
        if (m_first.compare_exchange_strong(none, signal) && m_notice[1] >= 0) {
            const char note = 'n';
            while (::write(m_notice[1], &note, 1) < 0 && errno == EINTR) {
            }
        }
    }

    void watch()
    {
        for (;;) {
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_quit[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents)
                return;
            for (;;) {
                int signal = 0;
                {
                    const std::lock_guard lock(m_readMutex);
                    signalfd_siginfo info{};
                    if (::read(m_fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
                        break;
                    signal = static_cast<int>(info.ssi_signo);
                    if (m_first.load() == 0) {
                        noteFirst(signal);
                        continue;
                    }
                }
                {
                    const std::lock_guard lock(m_mutex);
                    if (m_cleanUp)
                        m_cleanUp();
                }
                ::_exit(128 + signal);
            }
        }
    }

    sigset_t m_set{};
    sigset_t m_previous{};
    int m_fd = -1;
    int m_quit[2] = {-1, -1};
    int m_notice[2] = {-1, -1};
    std::atomic<int> m_first{0};
    std::mutex m_readMutex;  // a signal read from m_fd and noted as one step
    std::mutex m_mutex;
    std::function<void()> m_cleanUp;
    std::thread m_watcher;
};

/// The status line and a progress bar by bytes on a terminal's stderr, one line rewriting itself.
class TerminalProgress {
  public:
    explicit TerminalProgress(bool terminal) : m_terminal(terminal) {}

    void setStatus(const QString& text)
    {
        m_status = text;
        draw();
    }
    void setValue(float value, float maximum)
    {
        m_fraction = maximum > 0 ? std::clamp(value / maximum, 0.0f, 1.0f) : 0.0f;
        draw();
    }
    /// Removes the line, so that a message starts on a clean one.
    void wipe()
    {
        if (m_shown)
            std::fputs("\r\033[K", stderr);
        m_shown = false;
    }
    void setActive(bool active)
    {
        if (!active && m_pending)
            draw(true);  // the last state is seen before the line goes
        m_active = active;
        if (!active)
            wipe();
    }

  private:
    void draw(bool force = false)
    {
        if (!m_terminal || !m_active || m_status.isEmpty())
            return;
        // No more often than the eye can follow: with small files a line per file would cost
        // more than the copy. A wiped line comes back at once.
        if (!force && m_shown && m_sinceDraw.isValid() && m_sinceDraw.elapsed() < kDrawIntervalMs) {
            m_pending = true;
            return;
        }
        m_pending = false;
        m_sinceDraw.start();
        constexpr int kWidth = 30;
        const int filled = static_cast<int>(m_fraction * kWidth);
        const QString bar = QString(filled, QLatin1Char('#')) + QString(kWidth - filled, QLatin1Char('-'));
        std::fprintf(stderr, "\r\033[K%s [%s] %3d%%", m_status.toUtf8().constData(), bar.toUtf8().constData(),
                     static_cast<int>(m_fraction * 100));
        std::fflush(stderr);
        m_shown = true;
    }

    static constexpr qint64 kDrawIntervalMs = 50;
    bool m_terminal;
    bool m_active = false;
    bool m_shown = false;
    bool m_pending = false;  // a state not drawn yet for the interval
    QElapsedTimer m_sinceDraw;
    QString m_status;
    float m_fraction = 0;
};

/// Prints a message box's text on stderr, a carriage return inside it as a line break.
void printMessage(const QString& text)
{
    QString shown = text;
    shown.replace(QChar(u'\r'), QChar(u'\n'));
    std::fprintf(stderr, "%s\n", shown.toUtf8().constData());
    std::fflush(stderr);
}

/// Reads one answer line from the terminal; nothing when stdin ends or a stop signal arrives.
std::optional<QString> readAnswer(StopSignals& stopSignals)
{
    QByteArray line;
    for (;;) {
        if (stopSignals.poll())
            return std::nullopt;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {stopSignals.noticeFd(), POLLIN, 0}};
        if (::poll(fds, stopSignals.noticeFd() >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (stopSignals.poll())
            return std::nullopt;
        if (!(fds[0].revents & (POLLIN | POLLHUP)))
            continue;
        char c = 0;
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got <= 0)
            return std::nullopt;
        if (c == '\n')
            return QString::fromUtf8(line).trimmed();
        line += c;
    }
}

/// One question on the terminal: each choice lists the answers that give its result (a letter
/// matches as typed, a word in any letter case).
using Choices = std::vector<std::pair<QStringList, MessageResult>>;

MessageResult askOnTerminal(const QString& prompt, const Choices& choices, MessageResult onNoAnswer,
                            StopSignals& stopSignals)
{
    for (;;) {
        std::fprintf(stderr, "%s ", prompt.toUtf8().constData());
        std::fflush(stderr);
        const std::optional<QString> answer = readAnswer(stopSignals);
        if (!answer) {
            std::fputc('\n', stderr);
            return onNoAnswer;
        }
        for (const auto& [accepted, result] : choices)
            if (accepted.contains(*answer) || (answer->size() > 1 && accepted.contains(caselessKey(*answer))))
                return result;
    }
}

/// The copy run's questions, answered from the options, or on the terminal when there is one.
/// Until the run starts, the messages are the checks' on DEST: an error among them is said as
/// "quillet-cli: DEST: ...".
class CliPrompter : public Prompter {
  public:
    CliPrompter(const Options& options, bool interactive, TerminalProgress& progress, StopSignals& stopSignals)
        : m_options(options), m_interactive(interactive), m_progress(progress), m_signals(stopSignals)
    {
    }

    /// The run has passed its checks and begun.
    void runStarted() { m_checking = false; }
    /// Whether a question was answered Cancel, by the user or for want of a terminal.
    bool cancelAnswered() const { return m_cancelAnswered; }

    MessageResult message(const QString& text, MessageIcon icon, MessageButtons buttons, const QString&) override
    {
        // --yes has answered the question already: it is not shown. --quiet: no completion
        // message either.
        if (m_options.yes && buttons == MessageButtons::OkCancel)
            return MessageResult::Ok;
        if (m_options.quiet && icon == MessageIcon::Information && buttons == MessageButtons::Ok)
            return MessageResult::Ok;
        m_progress.wipe();
        if (m_checking && buttons == MessageButtons::Ok && icon != MessageIcon::Information) {
            QString shown = text;
            shown.replace(QChar(u'\r'), QChar(u' '));
            printError(m_options.dest, shown);
            return MessageResult::Ok;
        }
        printMessage(text);
        switch (buttons) {
        case MessageButtons::Ok:
            return MessageResult::Ok;
        case MessageButtons::OkCancel: {
            const MessageResult answer =
                m_interactive ? askOnTerminal(QStringLiteral("[o]k / [c]ancel?"),
                                              {{{"o", "O", "ok", "y", "Y", "yes"}, MessageResult::Ok},
                                               {{"c", "C", "cancel", "n", "N", "no"}, MessageResult::Cancel}},
                                              MessageResult::Cancel, m_signals)
                              : MessageResult::Cancel;
            m_cancelAnswered = m_cancelAnswered || answer == MessageResult::Cancel;
            return answer;
        }
        case MessageButtons::AbortRetryIgnore:
            if (m_interactive)
                return askOnTerminal(QStringLiteral("[a]bort / [r]etry / [i]gnore?"),
                                     {{{"a", "A", "abort"}, MessageResult::Abort},
                                      {{"r", "R", "retry"}, MessageResult::Retry},
                                      {{"i", "I", "ignore"}, MessageResult::Ignore}},
                                     MessageResult::Abort, m_signals);
            return MessageResult::Ignore;
        case MessageButtons::RetryCancel:
            if (m_interactive)
                return askOnTerminal(
                    QStringLiteral("[r]etry / [c]ancel?"),
                    {{{"r", "R", "retry"}, MessageResult::Retry}, {{"c", "C", "cancel"}, MessageResult::Cancel}},
                    MessageResult::Cancel, m_signals);
            return MessageResult::Cancel;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            if (m_interactive)
                return askOnTerminal(QStringLiteral("[y]es / [n]o?"),
                                     {{{"y", "Y", "yes"}, MessageResult::Yes}, {{"n", "N", "no"}, MessageResult::No}},
                                     MessageResult::Yes, m_signals);
            return MessageResult::Yes;
        }
        return MessageResult::Cancel;
    }

    std::optional<QString> browseForFolder(const QString&) override { return std::nullopt; }

  private:
    const Options& m_options;
    bool m_interactive;
    TerminalProgress& m_progress;
    StopSignals& m_signals;
    bool m_checking = true;
    bool m_cancelAnswered = false;
};

/// --existing ask: the overwrite question on the terminal; without one, every existing file is
/// skipped. (--existing skip and replace answer it through the run's options, unasked.)
class CliOverwriteAsker : public OverwriteAsker {
  public:
    CliOverwriteAsker(bool interactive, TerminalProgress& progress, StopSignals& stopSignals)
        : m_interactive(interactive), m_progress(progress), m_signals(stopSignals)
    {
    }

    void askOverwrite(OverwriteState& state) override
    {
        const QString question = state.ask();
        if (!m_interactive) {
            state.answer(OverwriteAnswer::Skip, true);
            return;
        }
        m_progress.wipe();
        printMessage(question);
        const MessageResult answer =
            askOnTerminal(QStringLiteral("[r]eplace / [s]kip / [c]ancel, or [R]eplace all / [S]kip all?"),
                          {{{"r", "replace"}, MessageResult::Retry},
                           {{"s", "skip"}, MessageResult::Ignore},
                           {{"c", "C", "cancel"}, MessageResult::Cancel},
                           {{"R", "replace all"}, MessageResult::Yes},
                           {{"S", "skip all"}, MessageResult::No}},
                          MessageResult::Cancel, m_signals);
        switch (answer) {
        case MessageResult::Retry:
            state.answer(OverwriteAnswer::Replace, false);
            break;
        case MessageResult::Ignore:
            state.answer(OverwriteAnswer::Skip, false);
            break;
        case MessageResult::Yes:
            state.answer(OverwriteAnswer::Replace, true);
            break;
        case MessageResult::No:
            state.answer(OverwriteAnswer::Skip, true);
            break;
        default:
            state.answer(OverwriteAnswer::Cancel, false);
            break;
        }
    }

  private:
    bool m_interactive;
    TerminalProgress& m_progress;
    StopSignals& m_signals;
};

/// Unticks every track in view that none of the playlists named `names` holds, and the albums
/// and artists left with no ticked track: --playlist narrows what --type and --search leave.
void keepOnlyPlaylistTracks(Library& library, const QStringList& names)
{
    std::unordered_set<qint32> wanted;
    for (const PlaylistRecord& playlist : library.Playlists)
        if (names.contains(playlist.Name))
            wanted.insert(playlist.Tracks.begin(), playlist.Tracks.end());
    for (ArtistRecord& artist : library.Artists) {
        bool artistTicked = false;
        for (AlbumRecord& album : artist.Albums) {
            bool albumTicked = false;
            for (TrackRecord& track : album.Tracks) {
                track.Checked = track.Checked && wanted.contains(track.DetailIndex);
                albumTicked = albumTicked || track.Checked;
            }
            album.Checked = albumTicked;
            artistTicked = artistTicked || albumTicked;
        }
        artist.Checked = artistTicked;
    }
}

/// Reads the parsed options into `options`; returns a complaint, empty when they are fine.
QString parseArguments(const QCommandLineParser& parser, Options& options)
{
    const QStringList positional = parser.positionalArguments();
    const auto valueOf = [&](const char* name) -> std::optional<QString> {
        if (parser.isSet(QLatin1String(name)))
            return parser.value(QLatin1String(name));
        return std::nullopt;
    };
    options.yes = parser.isSet(QStringLiteral("yes"));
    options.quiet = parser.isSet(QStringLiteral("quiet"));
    options.verbose = parser.isSet(QStringLiteral("verbose"));
    options.copy.savePlaylists = parser.isSet(QStringLiteral("playlists"));
    options.copy.writeTags = parser.isSet(QStringLiteral("tags"));
    options.copy.continueWhenFull = options.yes;  // copy as much as fits
    options.playlists = parser.values(QStringLiteral("playlist"));
    options.load = loadRequest(parser);
    if (const auto folders = valueOf("folders")) {
        QStringList words;
        if (!parseList(*folders, {QStringLiteral("genre"), QStringLiteral("artist"), QStringLiteral("album")}, words))
            return QStringLiteral("--folders takes genre, artist, album or none");
        // Nested genre/artist/album whatever order the words come in, as the window's boxes are.
        options.copy.boxes.chkGenre = words.contains(QStringLiteral("genre"));
        options.copy.boxes.chkArtist = words.contains(QStringLiteral("artist"));
        options.copy.boxes.chkAlbum = words.contains(QStringLiteral("album"));
    }
    if (const auto name = valueOf("name")) {
        QStringList words;
        if (!parseList(*name, {QStringLiteral("artist"), QStringLiteral("album"), QStringLiteral("track")}, words))
            return QStringLiteral("--name takes artist, album, track or none");
        options.copy.boxes.chkArtistName = words.contains(QStringLiteral("artist"));
        options.copy.boxes.chkAlbumName = words.contains(QStringLiteral("album"));
        options.copy.boxes.chkTrackNum = words.contains(QStringLiteral("track"));
    }
    if (const auto type = valueOf("type")) {
        if (*type == QLatin1String("all"))
            options.tab = kTabAllFiles;
        else if (*type == QLatin1String("audio"))
            options.tab = kTabAudio;
        else if (*type == QLatin1String("video"))
            options.tab = kTabVideo;
        else
            return QStringLiteral("--type takes all, audio or video");
    }
    if (const auto search = valueOf("search"))
        options.search = *search;
    if (const auto existing = valueOf("existing")) {
        if (*existing == QLatin1String("skip"))
            options.copy.existingFiles = ExistingFiles::Skip;
        else if (*existing == QLatin1String("replace"))
            options.copy.existingFiles = ExistingFiles::Replace;
        else if (*existing == QLatin1String("ask"))
            options.copy.existingFiles = ExistingFiles::Ask;
        else
            return QStringLiteral("--existing takes skip, replace or ask");
    }
    if (positional.size() != 2)
        return QStringLiteral("ROOT and DEST are needed");
    options.root = positional[0];
    options.dest = positional[1];
    if (options.root.isEmpty())
        return QStringLiteral("ROOT is empty");
    if (options.dest.isEmpty())
        return QStringLiteral("DEST is empty");
    return {};
}

}  // namespace

int runCopy(const QStringList& args)
{
    QCommandLineParser parser;
    if (const int status = parseCommandLine("copy", args, parser); status >= 0)
        return status;
    Options options;
    if (const QString complaint = parseArguments(parser, options); !complaint.isEmpty())
        return copyUsage(complaint);
    // A relative destination means one under the current folder, as a shell user expects; the
    // copy's own checks then see a full path (they refuse a bare name with no folder part).
    if (!options.dest.trimmed().isEmpty() && QFileInfo(options.dest).isRelative())
        options.dest = QDir::current().absoluteFilePath(options.dest);

    StopSignals stopSignals;
    const bool interactive = ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
    TerminalProgress progress(::isatty(STDERR_FILENO) && !options.quiet);

    Library library;
    // A second signal during the load ends the program there: the private copy that the load of
    // a half-written SQLite library may be reading from goes with it.
    stopSignals.onSecondSignal([] { SqlitePrivateCopy::removeOwn(); });
    // A reader error after some tracks leaves them to copy, as the window does; it still makes
    // the command fail.
    const int loadStatus = loadIPod(options.root, library, !options.quiet, options.load).status;
    if (loadStatus == 3)
        return 3;
    if (stopSignals.poll())
        return stopSignals.exitStatus();

    for (const QString& name : options.playlists)
        if (std::none_of(library.Playlists.begin(), library.Playlists.end(),
                         [&](const PlaylistRecord& p) { return p.Name == name; }))
            return copyUsage(QStringLiteral("no playlist named \"%1\" on the iPod").arg(name));

    HeadlessControls controls;
    controls.window.root = options.root;
    controls.txtDestination.setText(options.dest);
    Browser browser(library, controls.browserControls(), QLocale::system());
    browser.showLoadedLibrary();
    if (library.TrackCount < 1) {
        if (!options.quiet)
            printMessage(QStringLiteral("No music found."));
    } else {
        // What is in view gets ticked, through the browser's own filters, as a user would.
        controls.tbsFilter.select(options.tab);
        if (!options.search.isEmpty())
            controls.txtSearch.setText(options.search);
        if (controls.lstArtists.count() > 0) {
            controls.lstArtists.setCurrentRow(0);
            controls.lstArtists.setChecked(0, true);
        }
        if (!options.playlists.isEmpty()) {
            keepOnlyPlaylistTracks(library, options.playlists);
            browser.CalculateSize(false);
        }
    }

    CliPrompter prompter(options, interactive, progress, stopSignals);
    CliOverwriteAsker asker(interactive, progress, stopSignals);
    CopyRun run(library, browser, controls.copyControls(prompter, asker));
    // The program ends at once after this: nothing more is made through the run's registry.
    stopSignals.onSecondSignal([&run] { run.scratchFiles().removeAll(true); });
    // Whether DEST was made is known once the run has begun: the check creates a missing DEST
    // only once the question is agreed to, just before the run.
    const bool destExisted = QFileInfo(options.dest).isDir();
    bool started = false;
    controls.lblMessage.onText = [&](const QString& text) {
        if (!run.Copying)
            return;
        if (!started) {
            started = true;
            prompter.runStarted();
            if (options.verbose && !destExisted && QFileInfo(options.dest).isDir()) {
                progress.wipe();
                writeOut("Created " + oneLine(options.dest) + '\n');
                flushOut();
            }
        }
        progress.setStatus(text);
    };
    controls.prgCopy.onValue = [&](float value, float maximum) {
        if (run.Copying)
            progress.setValue(value, maximum);
    };
    if (options.verbose)
        options.copy.onFileCopied = [&](const QString& destination) {
            progress.wipe();
            writeOut(oneLine(destination) + '\n');
            flushOut();
        };
    controls.eventPump.onProcessEvents = [&] {
        if (stopSignals.poll())
            run.requestStop();
    };
    progress.setActive(true);
    run.cmdCopy_Click(options.copy);
    progress.setActive(false);

    stopSignals.onSecondSignal(nullptr);  // the run and its scratch files are gone from here on
    const CopyRunSummary& summary = run.lastRun();
    if (summary.end == CopyRunSummary::End::NotStarted) {
        if (stopSignals.received())
            return stopSignals.exitStatus();
        // A Cancel answer is the user's choice; anything else that stopped the checks is an
        // error about DEST, said already.
        return prompter.cancelAnswered() ? 4 : 1;
    }
    writeOut(copyRunSummaryLine(summary).toUtf8() + '\n');
    const bool written = finishOut();
    if (stopSignals.received())
        return stopSignals.exitStatus();
    if (summary.end == CopyRunSummary::End::Completed && summary.failed == 0 && written)
        return loadStatus;
    return 1;
}

}  // namespace quillet::cli
