// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The widget tests' own main: the one QApplication of the ui test program, on the offscreen
// platform, with a pinned locale and settings kept away from the user's.
//
// The plain offscreen platform has one 800x800 screen, smaller than the window's design size: a
// maximised window there is laid out almost as a normal one and hides faults of the maximised
// layout. Unless a screen configuration is given, the tests run on one 1920x1080 screen.

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The media stack (GStreamer, PulseAudio, GLib) keeps process-lifetime allocations that the
// leak checker would report at exit; our own code is still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n"
           "leak:libpulsecommon\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgstreamer-1.0.so\n"
           "leak:libfontconfig.so\n";
}

// The leak checker walks the dynamic TLS blocks it saw handed out by __tls_get_addr. GCC 12's
// runtime keeps a wrong record of them under glibc 2.36 once the media stack's threads have come
// and gone (a block "at" 0x1a45), and crashes while it reads it at exit, after every test passed,
// depending only on how the libraries happen to be laid out. Without that record the leak check
// still runs over every heap block, the stacks and the static TLS.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv)
{
    QTemporaryDir screenConfigDir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString configPath = screenConfigDir.filePath(QStringLiteral("screen.json"));
        QFile config(configPath);
        if (!config.open(QIODevice::WriteOnly)
            || config.write(R"({ "synchronousWindowSystemEvents": false, "windowFrameMargins": true,
  "screens": [ { "name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
               { "name": "small", "x": 1920, "y": 0, "width": 800, "height": 800,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })")
                   < 0)
            return 1;
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configPath));
    }
    qputenv("LANG", "en_US.UTF-8");
    // This build's preview module, also when the program is run by hand rather than by ctest.
    if (qEnvironmentVariableIsEmpty("QUILLET_PREVIEW_MODULE"))
        qputenv("QUILLET_PREVIEW_MODULE", QUILLET_TEST_PREVIEW_MODULE);
    // The window runs in English; the translation tests load the build's translations by name.
    if (qEnvironmentVariableIsEmpty("QUILLET_TRANSLATIONS"))
        qputenv("QUILLET_TRANSLATIONS", QUILLET_TRANSLATIONS_BUILD_DIR);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsRoot;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsRoot.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
