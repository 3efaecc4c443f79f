// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// quillet [--device PATH]... [--no-scan] [--from-files] [ROOT]: the window. Every --device folder
// is listed as an iPod beside the removable volumes (an iPod backup, a disk image mounted
// anywhere, the demo iPod); ROOT is listed the same way and chosen at start (a desktop's "Open
// with Quillet" of a plugged-in iPod); with --no-scan the named folders alone, and no device is
// watched. --from-files reads every song from its own file.
//
// Exit status: 0 the window was closed, 1 the display could not be opened, 2 usage.

#include "device/device_watcher.h"
#include "device/ipod_chooser.h"
#include "device/system_volume_source.h"
#include "library/heap_room.h"
#include "program_docs.h"
#include "program_translations.h"
#include "ui/main_window.h"
#include "ui/settings_keys.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageLogContext>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

/// --help and --version, when given: their text on stdout and 0. Otherwise nothing.
std::optional<int> answerHelpOrVersion(const QCommandLineParser& parser)
{
    const quillet::docs::ProgramDoc& doc = quillet::docs::quillet();
    QString text;
    if (parser.isSet(QStringLiteral("help")))
        text = quillet::docs::helpText(doc);
    else if (parser.isSet(QStringLiteral("version")))
        text = doc.name + QLatin1Char(' ') + quillet::docs::version() + QLatin1Char('\n');
    else
        return std::nullopt;
    std::fputs(text.toUtf8().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

/// Prints "quillet: COMPLAINT" and the short usage on stderr; 2, the status of a usage error.
int usageError(const QString& complaint)
{
    std::fprintf(stderr, "quillet: %s\n%s", complaint.toUtf8().constData(),
                 quillet::docs::usageText(quillet::docs::quillet(), nullptr).toUtf8().constData());
    return 2;
}

template <std::size_t N> bool isOneOf(const QString& word, const char* const (&names)[N])
{
    for (const char* name : names)
        if (word == QLatin1String(name))
            return true;
    return false;
}

/// The arguments without the window system's own options, which QApplication takes out of them
/// itself, but only once it has opened the display: so that the program's own options can be
/// read before that. Qt reads each of them with one dash or two; some take the next argument as
/// their value, some also take it after "=".
QStringList withoutWindowSystemOptions(const QStringList& args)
{
    static const char* const valued[] = {"platform",
                                         "platformpluginpath",
                                         "platformtheme",
                                         "plugin",
                                         "qwindowgeometry",
                                         "qwindowicon",
                                         "qwindowtitle",
                                         "session",
                                         "display",
                                         "geometry",
                                         "title",
                                         "icon",
                                         "name",
                                         "style",
                                         "stylesheet",
                                         "qmljsdebugger"};
    static const char* const withEquals[] = {"style", "stylesheet", "session", "qmljsdebugger"};
    static const char* const flags[] = {"reverse",     "nograb", "dograb", "widgetcount",
                                        "testability", "qdevel", "qdebug"};
    QStringList kept;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (i == 0 || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-") || arg == QLatin1String("--")) {
            kept << arg;
            continue;
        }
        const QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        if (isOneOf(name, flags))
            continue;
        if (isOneOf(name, valued)) {
            ++i;  // its value
            continue;
        }
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals > 0 && isOneOf(name.left(equals), withEquals))
            continue;
        kept << arg;
    }
    return kept;
}

/// The messages Qt writes while QApplication opens the display: held back, so that a display
/// that cannot be opened is said in one line of our own rather than in Qt's advice to reinstall
/// the program, and given to the usual handler once the display is open.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> s_held;
QtMessageHandler s_usualHandler = nullptr;

void holdWhileOpeningTheDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt aborts once this handler returns: the platform could not be started.
        static const char kMessage[] = "quillet: cannot open the display\n";
        // Nothing is left to do if standard error cannot take it.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        ::_exit(1);
    }
    s_held.push_back({type, context.category ? QByteArray(context.category) : QByteArray(), text});
}

void releaseHeldMessages()
{
    qInstallMessageHandler(s_usualHandler);
    for (const HeldMessage& message : s_held) {
        if (!s_usualHandler)
            break;
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        s_usualHandler(message.type, context, message.text);
    }
    s_held.clear();
}

}  // namespace

int main(int argc, char** argv)
{
    quillet::growHeapInLargeSteps();  // before anything is allocated: the first load's room
    const quillet::docs::ProgramDoc& doc = quillet::docs::quillet();

    // The command line is read before QApplication, which needs a display: --help, --version
    // and a usage error are answered where there is none.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    quillet::docs::addOptions(parser, doc.options);
    if (!parser.parse(withoutWindowSystemOptions(args)))
        return usageError(quillet::docs::parseComplaint(parser));
    if (const std::optional<int> status = answerHelpOrVersion(parser))
        return *status;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usageError(QStringLiteral("unexpected argument %1").arg(positional.at(1)));
    auto absolute = [](const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
    QStringList folders;
    for (const QString& path : parser.values(QStringLiteral("device")))
        folders << absolute(path);
    const QString root = positional.isEmpty() ? QString() : absolute(positional.first());
    if (!root.isEmpty() && !folders.contains(root))
        folders << root;

    s_usualHandler = qInstallMessageHandler(holdWhileOpeningTheDisplay);
    QApplication app(argc, argv);
    releaseHeldMessages();
    QApplication::setOrganizationName(quillet::settings::kOrganisation);
    QApplication::setApplicationName(quillet::settings::kApplication);
    // The installed menu entry and icon: the desktop matches the window to the entry by this name
    // (Wayland's app id), and the icon comes from the icon theme once installed.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillet.Quillet"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quillet.Quillet")));
    // Before the window is made: it takes its texts as it is built.
    const quillet::ProgramTranslations translations;

    quillet::SystemVolumeSource volumes = parser.isSet(QStringLiteral("no-scan"))
                                              ? quillet::SystemVolumeSource::namedFoldersOnly(folders)
                                              : quillet::SystemVolumeSource(folders);
    // UDisks2 on the system bus where there is one; the kernel's mount table otherwise. Made
    // before the window, which keeps it by reference until its end.
    std::unique_ptr<quillet::DeviceWatcher> watcher;
    if (!parser.isSet(QStringLiteral("no-scan")))
        watcher = quillet::makeDeviceWatcher(QDBusConnection::systemBus());
    quillet::Form1 window(volumes);
    window.setStartUpRoot(root);
    if (watcher)
        window.watchDevices(*watcher);
    window.chooser().setReadFromFiles(parser.isSet(QStringLiteral("from-files")));
    window.Form_Load();
    return QApplication::exec();
}
