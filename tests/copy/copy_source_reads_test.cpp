// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// What a copy run reads from the iPod while the lists show a filtered view: each ticked song's
// file is opened once, by the run or by the threads that work ahead of it, and no other file.
// The opens are counted by the kernel (inotify), not by the program.

#include "browser/browser.h"
#include "copy/copy_run.h"

#include "support/copy_run_rig.h"
#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace quillet::test {
namespace {

/// Counts the opens of files in the folders it watches from its making to the moment asked.
class OpenCounter {
  public:
    explicit OpenCounter(const QStringList& folders) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString& folder : folders)
            m_watched += inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN) >= 0 ? 1 : 0;
    }
    ~OpenCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    int watched() const { return m_watched; }

    /// Opens of files (not of the folders themselves) since the last call.
    int fileOpens()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) && !(event->mask & IN_ISDIR) && event->len > 0)
                    ++opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

  private:
    int m_fd;
    int m_watched = 0;
};

TEST(CopySourceReads, EachTickedSongIsOpenedOnceWhateverTheViewShows)
{
    struct Case {
        const char* what;
        const char* search;  // typed into the search box after everything was ticked
    };
    const Case cases[] = {
        {"the whole library shown", ""},
        {"a search that hides the first ticked songs", "gamma"},
        {"a search that shows some songs of each of two artists", "song 1"},
        {"a search that shows nothing", "zzz"},
    };
    for (const Case& c : cases) {
        CopyRunRig rig;
        for (int i = 0; i < 15; ++i) {
            const QString artist = i < 3   ? QStringLiteral("Alpha")
                                   : i < 9 ? QStringLiteral("Beta")
                                           : QStringLiteral("Gamma");
            addTrackWithFile(rig.library, rig.root, artist, QStringLiteral("Album"), QStringLiteral("Song %1").arg(i),
                             i + 1, QByteArray("sound ") + QByteArray::number(i));
        }
        rig.showAndTickAll();
        rig.controls.txtSearch.setText(QString::fromUtf8(c.search));
        ASSERT_EQ(rig.browser->state().Search, *c.search != '\0') << c.what;

        const QString music = rig.root + QStringLiteral("/iPod_Control/Music");
        QStringList folders;
        for (const QString& name : QDir(music).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders << music + QLatin1Char('/') + name;
        OpenCounter counter(folders);
        ASSERT_EQ(counter.watched(), 3) << c.what;

        rig.run->cmdCopy_Click(rig.options);
        EXPECT_EQ(filesUnder(rig.dest).size(), 15) << c.what;
        EXPECT_EQ(rig.run->lastRun().copiedFiles, 15) << c.what;
        EXPECT_EQ(counter.fileOpens(), 15) << c.what;
    }
}

}  // namespace
}  // namespace quillet::test
