// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The real main window's start and close: the first load after the first paint, the stored
// placement of a maximised window, the artist order under the C locale and the default
// destination.

#include "window_fixture.h"

#include "device/ipod_chooser.h"

#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace quillet::test {
namespace {

class WindowStartupTest : public WindowTest {
  protected:
    /// Makes the window under `systemLocale` and runs its start-up to the end of the first load.
    Form1& startUnder(const QLocale& systemLocale)
    {
        window = std::make_unique<Form1>(volumes, &prompter, &overwrite, systemLocale);
        window->Form_Load();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->startUpLoadPending(); }, 60000));
        return *window;
    }
};

/// Records, at the window's first paint, how far the start-up had gone.
class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(Form1& window, const FakeVolumeSource& volumes) : m_window(window), m_volumes(volumes) {}
    int paints = 0;
    int rescansAtFirstPaint = -1;
    qint64 tracksAtFirstPaint = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Paint && paints++ == 0) {
            rescansAtFirstPaint = m_volumes.calls;
            tracksAtFirstPaint = m_window.library().TrackCount;
        }
        return false;
    }

  private:
    Form1& m_window;
    const FakeVolumeSource& m_volumes;
};

TEST_F(WindowStartupTest, TheWindowIsPaintedBeforeTheFirstLoadStarts)
{
    plugSmallIPod();
    window = std::make_unique<Form1>(volumes, &prompter, &overwrite);
    FirstPaintWatch watch(*window, volumes);
    window->installEventFilter(&watch);
    window->Form_Load();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(volumes.calls, 0) << "no rescan, no load before the window has been painted";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->startUpLoadPending(); }, 60000));
    EXPECT_GE(watch.paints, 1);
    EXPECT_EQ(watch.rescansAtFirstPaint, 0);
    EXPECT_EQ(watch.tracksAtFirstPaint, 0);
    EXPECT_EQ(volumes.calls, 1);
    EXPECT_EQ(rows(window->lstArtists), (QStringList{"All (2 Artists)", "Alpha Band", "Beta"}));
    EXPECT_EQ(window->library().TrackCount, 5);
}

TEST_F(WindowStartupTest, TheFirstLoadTakesTheFirstIPodListedOrStartsTheWait)
{
    {
        Form1& w = start();
        EXPECT_EQ(w.lblMessage->text(), kNoCompatibleIPod);
        EXPECT_TRUE(w.timScan->isActive());
        EXPECT_EQ(w.library().TrackCount, 0);
        finish();
    }
    plugSmallIPod();
    QTemporaryDir second;
    ASSERT_TRUE(second.isValid());
    ITunesTrack t;
    t.title = QStringLiteral("Song");
    t.artist = QStringLiteral("Gamma");
    t.album = QStringLiteral("Album");
    t.kind = QStringLiteral("MPEG audio file");
    t.location = musicLocation(1, QStringLiteral("G.mp3"));
    t.media = QByteArray("sound");
    ASSERT_TRUE(writeIPodFolder(second.path(), {t}));
    volumes.add(second.path(), QStringLiteral("SECOND"));

    Form1& w = start();
    EXPECT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->currentIndex(), 0);
    EXPECT_FALSE(w.timScan->isActive());
    EXPECT_EQ(w.library().TrackCount, 5);
    EXPECT_EQ(rows(w.lstArtists), (QStringList{"All (2 Artists)", "Alpha Band", "Beta"}));
}

TEST_F(WindowStartupTest, AMaximisedWindowStoresItsLastNormalPlacement)
{
    struct Case {
        const char* what;
        bool minimiseBeforeClosing;
    };
    for (const Case c : {Case{"closed maximised", false}, Case{"closed minimised from maximised", true}}) {
        {
            Form1& first = start();
            first.setGeometry(0, 20, 800, 560);
            QTest::qWait(0);
            finish();
        }
        Form1& w = start();
        w.setGeometry(150, 90, 820, 570);  // the user moves and resizes the window
        QTest::qWait(0);
        w.showMaximized();
        QTest::qWait(0);
        ASSERT_TRUE(w.isMaximized()) << c.what;
        if (c.minimiseBeforeClosing) {
            w.showMinimized();
            QTest::qWait(0);
        }
        finish();
        auto s = store();
        EXPECT_EQ(s.value(QStringLiteral("WindowState")).toString(), QStringLiteral("1")) << c.what;
        EXPECT_EQ(s.value(QStringLiteral("Left")).toString(), QStringLiteral("150")) << c.what;
        EXPECT_EQ(s.value(QStringLiteral("Top")).toString(), QStringLiteral("90")) << c.what;
        EXPECT_EQ(s.value(QStringLiteral("Width")).toString(), QStringLiteral("820")) << c.what;
        EXPECT_EQ(s.value(QStringLiteral("Height")).toString(), QStringLiteral("570")) << c.what;
    }
}

TEST_F(WindowStartupTest, TheCLocaleSortsArtistsIgnoringCaseLikeTheRootLocale)
{
    std::vector<ITunesTrack> tracks;
    const QStringList artists = {QStringLiteral("CON"), QStringLiteral("Cafe\u0301 NFD"), QStringLiteral("abc"),
                                 QStringLiteral("Zed"), QStringLiteral("\u00d6l")};
    for (qsizetype i = 0; i < artists.size(); ++i) {
        ITunesTrack t;
        t.title = QStringLiteral("Song");
        t.artist = artists[i];
        t.album = QStringLiteral("Album");
        t.kind = QStringLiteral("MPEG audio file");
        t.location = musicLocation(1, QStringLiteral("S%1.mp3").arg(i));
        t.media = QByteArray("sound");
        tracks.push_back(t);
    }
    ASSERT_TRUE(writeIPodFolder(ipodRoot(), tracks));
    volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));

    const QStringList root = {"All (5 Artists)", "abc", "Cafe\u0301 NFD", "CON", "\u00d6l", "Zed"};
    struct Case {
        const char* locale;
        QStringList order;
    };
    const Case cases[] = {
        {"C", root},
        {"POSIX", root},
        {"en_US", root},
        {"sv_SE", {"All (5 Artists)", "abc", "Cafe\u0301 NFD", "CON", "Zed", "\u00d6l"}},  // still the user's own
    };
    for (const Case& c : cases) {
        Form1& w = startUnder(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(rows(w.lstArtists), c.order) << c.locale;
        finish();
    }
}

TEST_F(WindowStartupTest, TheDefaultDestinationIsNeverTheHomeFolderItself)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString config = home.filePath(QStringLiteral(".config"));
    ASSERT_TRUE(QDir().mkpath(config));
    // The user-dirs configuration is read only outside the test mode of QStandardPaths.
    struct Environment {
        QByteArray home = qgetenv("HOME");
        QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        ~Environment()
        {
            qputenv("HOME", home);
            if (configHome.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", configHome);
            QStandardPaths::setTestModeEnabled(true);
        }
    } restore;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QStandardPaths::setTestModeEnabled(false);

    struct Case {
        const char* userDirs;
        QString destination;
    };
    const Case cases[] = {
        {"XDG_MUSIC_DIR=\"$HOME/\"\n", home.path() + QStringLiteral("/Music")},  // the music folder turned off
        {"XDG_MUSIC_DIR=\"$HOME\"\n", home.path() + QStringLiteral("/Music")},
        {"XDG_MUSIC_DIR=\"$HOME/Tunes\"\n", home.path() + QStringLiteral("/Tunes")},
    };
    for (const Case& c : cases) {
        QFile userDirs(config + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        userDirs.write(c.userDirs);
        userDirs.close();
        store()->remove(QStringLiteral("DestPath"));

        Form1& w = start();
        EXPECT_EQ(w.txtDestination->text(), c.destination) << c.userDirs;
        finish();
    }
}

}  // namespace
}  // namespace quillet::test
