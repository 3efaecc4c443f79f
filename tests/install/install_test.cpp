// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// `cmake --install` of this build into a scratch prefix, then the installed copy as a user meets
// it: the programs, the desktop entry and metainfo checked by the freedesktop validators, the man
// pages as man(1) shows them, and the bash completion in an interactive bash.

#include "support/cli_runner.h"
#include "support/itunesdb_writer.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet {
namespace {

const QString kAppId = QStringLiteral("org.quillet.Quillet");

using ProcessRun = test::CliRun;

// Two minutes each: the install copies the whole build, and the checks run on a busy machine.
ProcessRun run(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    test::ProgramSetup setup;
    setup.environment = env;
    setup.timeoutMs = 120000;
    return test::runProgram(program, args, setup);
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// One install into a scratch prefix, shared by the tests of this file.
class Installed : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        const ProcessRun r =
            run(QStringLiteral(QUILLET_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(QUILLET_BINARY_DIR),
                                                        QStringLiteral("--prefix"), prefix()});
        ASSERT_EQ(r.status, 0) << r.out.constData() << r.err.constData();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString prefix() { return s_dir->filePath(QStringLiteral("usr")); }
    static QString installed(const QString& path) { return prefix() + QLatin1Char('/') + path; }

    /// The installed programs' environment: no display, the prefix's programs first.
    static QProcessEnvironment noDisplay()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("PATH"), installed(QStringLiteral("bin:")) + env.value(QStringLiteral("PATH")));
        return env;
    }

    static QTemporaryDir* s_dir;
};

QTemporaryDir* Installed::s_dir = nullptr;

TEST_F(Installed, PutsEachFileWhereTheDesktopLooksForIt)
{
    const QStringList files = {
        QStringLiteral("bin/quillet"),
        QStringLiteral("bin/quillet-cli"),
        QStringLiteral("share/applications/%1.desktop").arg(kAppId),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId),
        QStringLiteral("share/man/man1/quillet.1.gz"),
        QStringLiteral("share/man/man1/quillet-cli.1.gz"),
        QStringLiteral("share/bash-completion/completions/quillet-cli"),
    };
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo(installed(file)).isFile()) << file.toStdString();
    for (const QString& program : {QStringLiteral("bin/quillet"), QStringLiteral("bin/quillet-cli")})
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable()) << program.toStdString();
    // The preview's module, loaded on the first preview, is a private library of the program.
    QStringList modules;
    QDirIterator it(installed(QStringLiteral("lib")), {QStringLiteral("libquillet_preview.so")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        modules << QDir(installed(QString())).relativeFilePath(it.next());
    ASSERT_EQ(modules.size(), 1) << modules.join(u' ').toStdString();
    EXPECT_TRUE(modules.front().endsWith(QStringLiteral("/quillet/libquillet_preview.so")))
        << modules.front().toStdString();

    // The entry's Icon= names the installed icon, and the metainfo's launchable the entry.
    const QString desktop = readText(installed(QStringLiteral("share/applications/%1.desktop").arg(kAppId)));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nIcon=%1\n").arg(kAppId)));
    // The desktop offers the program for a plugged-in iPod (x-content/audio-player is the type
    // it gives a mounted player), handing it the mount point.
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=quillet %f\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nMimeType=x-content/audio-player;\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nCategories=AudioVideo;Audio;Qt;\n")));
    const QString metainfo = readText(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId)));
    EXPECT_TRUE(
        metainfo.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(kAppId)));
    EXPECT_TRUE(metainfo.contains(QStringLiteral("<release version=\"%1\"").arg(QStringLiteral(QUILLET_VERSION))))
        << "the metainfo's release is the project's version";
    EXPECT_FALSE(metainfo.contains(QLatin1Char('@'))) << "every @VARIABLE@ is filled in";
}

TEST_F(Installed, DesktopEntryAndMetainfoPassTheValidators)
{
    const ProcessRun desktop = run(QStringLiteral("desktop-file-validate"),
                                   {installed(QStringLiteral("share/applications/%1.desktop").arg(kAppId))});
    EXPECT_EQ(desktop.status, 0) << desktop.out.constData() << desktop.err.constData();
    EXPECT_EQ(desktop.out + desktop.err, QByteArray()) << "no warning either";

    const ProcessRun metainfo =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--explain"),
             installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId))});
    EXPECT_EQ(metainfo.status, 0) << metainfo.out.constData() << metainfo.err.constData();
    EXPECT_FALSE(metainfo.out.contains("W: ")) << metainfo.out.constData();
    EXPECT_FALSE(metainfo.out.contains("I: ")) << metainfo.out.constData();
}

TEST_F(Installed, ProgramsAnswerHelpAndVersionWithoutADisplay)
{
    const QProcessEnvironment env = noDisplay();
    struct Case {
        const char* program;
        QStringList args;
        QByteArray outStart;
    };
    const QByteArray version = QByteArray(QUILLET_VERSION);
    const Case cases[] = {
        {"quillet-cli", {QStringLiteral("--version")}, "quillet-cli " + version + "\n"},
        {"quillet-cli", {QStringLiteral("--help")}, "Usage: quillet-cli "},
        {"quillet-cli", {QStringLiteral("-h")}, "Usage: quillet-cli "},
        {"quillet-cli", {QStringLiteral("copy"), QStringLiteral("--help")}, "Usage: quillet-cli copy "},
        {"quillet", {QStringLiteral("--version")}, "quillet " + version + "\n"},
        {"quillet", {QStringLiteral("--help")}, "Usage: quillet "},
        {"quillet", {QStringLiteral("-h"), QStringLiteral("--device"), QStringLiteral("/x")}, "Usage: quillet "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.program), c.args.join(' ')).toStdString());
        const ProcessRun r = run(installed(QStringLiteral("bin/") + QLatin1String(c.program)), c.args, env);
        EXPECT_EQ(r.status, 0) << r.err.constData();
        EXPECT_TRUE(r.out.startsWith(c.outStart)) << r.out.left(200).constData();
        EXPECT_EQ(r.err, QByteArray());
        if (c.args == QStringList{QStringLiteral("--version")}) {
            EXPECT_EQ(r.out, c.outStart);
        }
    }
}

/// The page as man(1) shows it, plain text, wide enough that no option is broken over lines.
QString manText(const QString& page)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
    env.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    env.insert(QStringLiteral("PAGER"), QStringLiteral("cat"));
    const ProcessRun r = run(QStringLiteral("man"), {QStringLiteral("-l"), QStringLiteral("-Tutf8"), page}, env);
    EXPECT_EQ(r.status, 0) << r.err.constData();
    // Strip the overstrike that marks bold and underlined text.
    QString text = QString::fromUtf8(r.out);
    text.remove(QRegularExpression(QStringLiteral(".\b")));
    return text;
}

/// Every "--option" and "-o" that a help text names.
QSet<QString> optionsNamed(const QString& help)
{
    QSet<QString> options;
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--[a-z][a-z-]*|-[a-z])\\b"));
    for (auto it = option.globalMatch(help); it.hasNext();)
        options.insert(it.next().captured(1));
    return options;
}

TEST_F(Installed, ManPagesNameEveryOptionOfTheHelp)
{
    const QProcessEnvironment env = noDisplay();
    struct Page {
        QString program;
        QStringList commands;
    };
    const Page pages[] = {
        {QStringLiteral("quillet-cli"),
         {QStringLiteral("list"), QStringLiteral("copy"), QStringLiteral("devices"), QStringLiteral("playlists")}},
        {QStringLiteral("quillet"), {}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.program.toStdString());
        const QString man = manText(installed(QStringLiteral("share/man/man1/%1.1.gz").arg(page.program)));
        ASSERT_TRUE(man.contains(QStringLiteral("EXIT STATUS"))) << man.left(300).toStdString();
        ASSERT_TRUE(man.contains(QStringLiteral("EXAMPLES")));
        const ProcessRun help = run(installed(QStringLiteral("bin/") + page.program), {QStringLiteral("--help")}, env);
        ASSERT_EQ(help.status, 0);
        const QSet<QString> options = optionsNamed(QString::fromUtf8(help.out));
        EXPECT_TRUE(options.contains(QStringLiteral("--help")));
        EXPECT_TRUE(options.contains(QStringLiteral("--version")));
        // A plain hyphen-minus, as typed: a page whose dashes became hyphens would not match.
        for (const QString& option : options)
            EXPECT_TRUE(man.contains(QRegularExpression(QStringLiteral("(?<![\\w-])%1\\b").arg(option))))
                << option.toStdString();
        for (const QString& command : page.commands) {
            EXPECT_TRUE(man.contains(QStringLiteral("   %1 ").arg(command))) << command.toStdString();
            const ProcessRun commandHelp =
                run(installed(QStringLiteral("bin/") + page.program), {command, QStringLiteral("--help")}, env);
            EXPECT_EQ(commandHelp.status, 0) << command.toStdString();
            for (const QString& option : optionsNamed(QString::fromUtf8(commandHelp.out)))
                EXPECT_TRUE(options.contains(option)) << command.toStdString() << " " << option.toStdString();
        }
        for (const char* status : {"0", "2"})
            EXPECT_TRUE(man.contains(QRegularExpression(QStringLiteral("\\n {7}%1(,| )").arg(QLatin1String(status)))))
                << status;
    }
}

/// How long a wait for the shell's output lasts: far beyond what a busy machine takes.
constexpr std::chrono::seconds kShellWait{60};

/// An interactive bash on a pseudo-terminal, in a mount namespace of its own.
class InteractiveBash {
  public:
    /// `home` is bash's working folder; `ipod` (when not empty) is bind-mounted at
    /// /media/QUILLETPOD over an empty tmpfs on /media, seen by this bash and its children only.
    InteractiveBash(const QString& prefix, const QString& home, const QString& ipod)
    {
        const QByteArray path = QFile::encodeName(prefix + QStringLiteral("/bin:")) + qgetenv("PATH");
        const QByteArray xdg = QFile::encodeName(prefix + QStringLiteral("/share:/usr/share"));
        const QByteArray homeBytes = QFile::encodeName(home);
        const QByteArray ipodBytes = QFile::encodeName(ipod);
        m_pid = ::forkpty(&m_master, nullptr, nullptr, nullptr);
        if (m_pid == 0) {
            if (!ipodBytes.isEmpty()) {
                if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                    || ::mount("tmpfs", "/media", "tmpfs", 0, "size=1m") != 0 || ::mkdir("/media/QUILLETPOD", 0755) != 0
                    || ::mount(ipodBytes.constData(), "/media/QUILLETPOD", nullptr, MS_BIND, nullptr) != 0) {
                    static const char kFailed[] = "cannot mount a private /media (needs root)\n";
                    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, kFailed, sizeof kFailed - 1);
                    ::_exit(120);
                }
            }
            if (::chdir(homeBytes.constData()) != 0)
                ::_exit(121);
            ::setenv("PATH", path.constData(), 1);
            ::setenv("XDG_DATA_DIRS", xdg.constData(), 1);
            ::setenv("HOME", homeBytes.constData(), 1);
            ::setenv("TERM", "dumb", 1);
            ::setenv("INPUTRC", "/dev/null", 1);
            ::setenv("PS1", "$ ", 1);
            ::unsetenv("BASH_COMPLETION_USER_DIR");
            ::execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~InteractiveBash()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0)
            ::close(m_master);
    }
    InteractiveBash(const InteractiveBash&) = delete;
    InteractiveBash& operator=(const InteractiveBash&) = delete;

    bool started() const { return m_pid > 0; }

    void type(const QByteArray& keys)
    {
        ASSERT_EQ(::write(m_master, keys.constData(), static_cast<size_t>(keys.size())), keys.size());
    }

    /// Reads the terminal until `expected` shows after the last match, or for kShellWait. A match
    /// takes the output up to its end, and nothing read is ever dropped: a later wait sees only
    /// what came after, and still sees what one read brought in together with this match.
    bool waitFor(const QByteArray& expected)
    {
        const auto deadline = std::chrono::steady_clock::now() + kShellWait;
        for (;;) {
            if (const qsizetype at = m_screen.indexOf(expected, m_matched); at >= 0) {
                m_matched = at + expected.size();
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{m_master, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            m_screen.append(buffer, n);
        }
    }
    /// Waits for the prompt that bash shows after `marker`, the output of the command line just
    /// typed (never its echo): the prompt of that line, not one that was on its way before it.
    bool waitForPromptAfter(const QByteArray& marker) { return waitFor(marker) && waitFor("$ "); }
    /// What the terminal showed after the last match.
    QByteArray unmatched() const { return m_screen.mid(m_matched); }

  private:
    pid_t m_pid = -1;
    int m_master = -1;
    QByteArray m_screen;      // everything read
    qsizetype m_matched = 0;  // how much of it the waits have taken
};

TEST_F(Installed, BashCompletesCommandsOptionsValuesAndIPodRoots)
{
    QTemporaryDir home;
    QTemporaryDir ipod;
    ASSERT_TRUE(home.isValid() && ipod.isValid());
    ASSERT_TRUE(test::writeOneSongIPod(ipod.path()));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Music")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Music/empty")));
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/usr/share/bash-completion/bash_completion")))
        << "the bash-completion package is missing";

    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/media")));  // the standard mount folder, where it is missing
    InteractiveBash bash(prefix(), home.path(), ipod.path());
    ASSERT_TRUE(bash.started());
    // bash-completion's loader finds the installed file through XDG_DATA_DIRS, on first use, as on
    // a desktop with the package installed.
    bash.type("source /usr/share/bash-completion/bash_completion; echo READY$((6 * 7))\n");
    ASSERT_TRUE(bash.waitForPromptAfter("READY42")) << bash.unmatched().constData();

    struct Case {
        QByteArray typed;        // ends with the Tab key(s)
        QByteArray expected;     // on the screen afterwards
        QByteArray folder = {};  // bash's working folder for the case, under the home
    };
    const Case cases[] = {
        {"quillet-cli co\t", "quillet-cli copy "},
        {"quillet-cli p\t", "quillet-cli playlists "},
        {"quillet-cli dev\t", "quillet-cli devices "},
        {"quillet-cli --ver\t", "quillet-cli --version "},
        {"quillet-cli copy --exi\t", "quillet-cli copy --existing="},
        {"quillet-cli copy --existing=rep\t", "quillet-cli copy --existing=replace "},
        {"quillet-cli copy --type au\t", "quillet-cli copy --type audio "},
        {"quillet-cli copy --folders=artist,al\t", "--folders=artist,album "},
        {"quillet-cli copy --name=\t\t", "album"},  // the list of words
        {"quillet-cli list --t\t", "quillet-cli list --tsv "},
        // In a folder without sub-folders the only ROOT to offer is the iPod that quillet-cli
        // devices finds.
        {"quillet-cli list --tsv \t", "quillet-cli list --tsv /media/QUILLETPOD/", "Music/empty"},
        // DEST is a folder: the home's only one, not the iPod again.
        {"quillet-cli copy --yes /media/QUILLETPOD/ \t", "quillet-cli copy --yes /media/QUILLETPOD/ Music/"},
        {"quillet-cli copy /media/QUILLETPOD/ \t", "quillet-cli copy /media/QUILLETPOD/ empty/", "Music"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.constData());
        if (!c.folder.isEmpty()) {
            bash.type("cd " + c.folder + "; echo IN$((6 * 7))\n");
            ASSERT_TRUE(bash.waitForPromptAfter("IN42")) << bash.unmatched().constData();
        }
        bash.type(c.typed);
        EXPECT_TRUE(bash.waitFor(c.expected)) << bash.unmatched().constData();
        // Ctrl-U drops the line as readline reads it, in turn with the keys around it. Ctrl-C goes
        // through the terminal's signal instead, and on a busy machine bash could show "^C" and go
        // on editing the same line, with no new prompt.
        bash.type("\x15"
                  "cd; echo MARK$((6 * 7))\n");
        ASSERT_TRUE(bash.waitForPromptAfter("MARK42")) << bash.unmatched().constData();
    }
}

}  // namespace
}  // namespace quillet
