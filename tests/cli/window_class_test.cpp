// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The window program on a real X server (Xvfb): its window's class is the one the desktop
// entry's StartupWMClass names, so that a dock ties the running window to the menu entry.

#include "support/cli_runner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace quillet {
namespace {

/// The instance and class of the top-level window called `title` on `display`; nothing while
/// there is none.
std::optional<std::pair<QString, QString>> windowClass(Display* display, const char* title)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<std::pair<QString, QString>> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XClassHint hint{};
        if (XFetchName(display, children[i], &name) && name && qstrcmp(name, title) == 0
            && XGetClassHint(display, children[i], &hint))
            found = std::make_pair(QString::fromLocal8Bit(hint.res_name), QString::fromLocal8Bit(hint.res_class));
        if (name)
            XFree(name);
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
    }
    if (children)
        XFree(children);
    return found;
}

TEST(WindowClass, IsTheOneTheDesktopEntryNames)
{
    QFile entry(QStringLiteral(QUILLET_SOURCE_DIR "/data/org.quillet.Quillet.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch declared =
        QRegularExpression(QStringLiteral("\\nStartupWMClass=([^\\n]+)\\n")).match(QString::fromUtf8(entry.readAll()));
    ASSERT_TRUE(declared.hasMatch());

    // A private X server; it writes its display number to standard output once it listens.
    QProcess server;
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
    ASSERT_TRUE(server.waitForStarted(60000)) << "Xvfb: " << server.errorString().toStdString();
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 60000 && server.state() == QProcess::Running) {
        server.waitForReadyRead(1000);
        number += server.readAllStandardOutput();
    }
    ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display";
    const QByteArray displayName = ':' + number.trimmed();
    Display* display = XOpenDisplay(displayName.constData());
    ASSERT_NE(display, nullptr);

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(displayName));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setStandardInputFile(QProcess::nullDevice());
    program.start(test::quilletPath(), {});
    ASSERT_TRUE(program.waitForStarted(60000));

    std::optional<std::pair<QString, QString>> shown;
    clock.restart();
    while (!shown && clock.elapsed() < 60000 && program.state() == QProcess::Running) {
        shown = windowClass(display, "Quillet");
        if (!shown)
            program.waitForFinished(100);  // a pause that ends early if the program dies
    }
    program.terminate();
    if (!program.waitForFinished(60000))
        program.kill();
    XCloseDisplay(display);
    server.terminate();
    server.waitForFinished(60000);

    ASSERT_TRUE(shown) << "no window: " << program.readAllStandardError().constData();
    EXPECT_EQ(shown->second, declared.captured(1)) << "instance " << shown->first.toStdString();
}

}  // namespace
}  // namespace quillet
