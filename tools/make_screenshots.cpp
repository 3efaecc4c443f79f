// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// make_screenshots DEMO_IPOD OUT_DIR LANGUAGE...: pictures of the window on the demo iPod, one
// per language ("en", "de", ...), as OUT_DIR/quillet-LANGUAGE.png: the menu bar, the song list's
// columns, and an album with some of its songs ticked, so that it, its artist and the All rows
// show partial ticks. Runs on any Qt platform (scripts/make-screenshots uses the offscreen one);
// the settings are kept in a scratch folder, never the user's.

#include "device/system_volume_source.h"
#include "program_translations.h"
#include "ui/main_window.h"
#include "ui/settings_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cstdio>
#include <memory>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "make_screenshots: %s\n", text.toLocal8Bit().constData());
    return 1;
}

/// The row of `list` whose text is `text` in any letter case (the lists show one spelling of
/// the demo's several), or -1.
int rowOf(const QAbstractItemView* list, const QString& text)
{
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString().compare(text, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

/// A user's click on the text of a row: it becomes the list's current row.
void clickRow(QAbstractItemView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

/// A tick on a row, as the user's click on its box gives it.
void tick(QAbstractItemView* list, int row)
{
    list->model()->setData(list->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
}

bool shoot(const QString& demo, const QString& outDir, const QString& language)
{
    // English has no translation file: the program's own texts.
    std::unique_ptr<quillet::ProgramTranslations> translations;
    if (language != QLatin1String("en")) {
        translations = std::make_unique<quillet::ProgramTranslations>(QLocale(language));
        if (!translations->programTranslated())
            return fail(QStringLiteral("no translation for %1 in %2").arg(language, quillet::translationsFolder())),
                   false;
    }
    quillet::SystemVolumeSource volumes({demo});
    quillet::Form1 window(volumes, nullptr, nullptr, QLocale(language));
    window.Form_Load();
    if (!QTest::qWaitFor([&] { return !window.startUpLoadPending() && window.lstArtists->model()->rowCount() > 1; },
                         60000))
        return fail(QStringLiteral("the demo iPod %1 did not load").arg(demo)), false;
    window.resize(1180, 660);
    window.txtDestination->setText(QStringLiteral("/home/alice/Music"));  // shown only, nothing is copied

    const int artist = rowOf(window.lstArtists, QStringLiteral("Aurora Lane"));
    if (artist < 0)
        return fail(QStringLiteral("no artist \"Aurora Lane\" on %1").arg(demo)), false;
    clickRow(window.lstArtists, artist);
    const int album = rowOf(window.lstAlbums, QStringLiteral("Northern Lights"));
    if (album < 0)
        return fail(QStringLiteral("no album \"Northern Lights\" on %1").arg(demo)), false;
    clickRow(window.lstAlbums, album);
    // Two of the album's four songs: the album, its artist and both All rows are partly ticked.
    tick(window.lstSongs, 1);
    tick(window.lstSongs, 2);
    QTest::qWait(200);  // the lists' repaint after the ticks

    const QString path = outDir + QStringLiteral("/quillet-%1.png").arg(language);
    if (!window.grab().save(path))
        return fail(QStringLiteral("cannot write %1").arg(path)), false;
    std::printf("%s\n", QFile::encodeName(path).constData());
    window.close();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(quillet::settings::kOrganisation);
    QApplication::setApplicationName(quillet::settings::kApplication);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: make_screenshots DEMO_IPOD OUT_DIR LANGUAGE...\n", stderr);
        return 2;
    }
    if (!QDir().mkpath(args.at(2)))
        return fail(QStringLiteral("cannot make %1").arg(args.at(2)));
    for (const QString& language : args.mid(3))
        if (!shoot(args.at(1), args.at(2), language))
            return 1;
    return 0;
}
