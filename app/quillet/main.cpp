// quillet [--device PATH]...: the window. Every --device folder is listed as an iPod beside the
// removable volumes (an iPod backup, a disk image mounted anywhere, the demo iPod).

#include "device/system_volume_source.h"
#include "ui/main_window.h"
#include "ui/settings_keys.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(quillet::settings::kOrganisation);
    QApplication::setApplicationName(quillet::settings::kApplication);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Copies music and video off an iPod."));
    parser.addHelpOption();
    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("Also list the folder PATH as an iPod (repeatable)."),
                                    QStringLiteral("PATH"));
    parser.addOption(device);
    parser.process(app);

    QStringList folders;
    for (const QString& path : parser.values(device))
        folders << QDir::cleanPath(QFileInfo(path).absoluteFilePath());

    quillet::SystemVolumeSource volumes(folders);
    quillet::Form1 window(volumes);
    window.Form_Load();
    return QApplication::exec();
}
