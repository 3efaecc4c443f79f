// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// window_start_anchor ROWS: the anchor of window_start_bench. A plain Qt program doing the
// window's start-up fill: a window with three check-box lists is shown, the library's rows are
// read from the text file ROWS (one "artist TAB album TAB title" line a track, as written by
// window_start_bench), the distinct artists (case ignored), the distinct albums and every song
// title are sorted by the locale's collation (case ignored) and filled into the three lists,
// each through one model reset; it ends once the three lists are painted and prints their rows and its peak resident
// memory (KiB).

#include "anchor_lists.h"
#include "painted_lists.h"

#include <QApplication>
#include <QCollator>
#include <QFile>
#include <QHBoxLayout>
#include <QListView>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

QStringList sorted(const QStringList& texts, const QCollator& collator)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& t : texts)
        keys.push_back(collator.sortKey(t));
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype{0});
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
    QStringList result;
    result.reserve(texts.size());
    for (const qsizetype i : order)
        result.append(texts[i]);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: window_start_anchor ROWS\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    quillet::bench::CheckModel models[3];
    QListView* lists[3];
    for (int i = 0; i < 3; ++i) {
        lists[i] = new QListView(&window);
        lists[i]->setUniformItemSizes(true);
        lists[i]->setModel(&models[i]);
        layout->addWidget(lists[i]);
    }
    window.resize(960, 640);
    window.show();

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "window_start_anchor: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString rows = QString::fromUtf8(file.readAll());
    QStringList artists;
    QStringList albums;
    QStringList titles;
    QSet<QString> seenArtists;
    QSet<QString> seenAlbums;
    for (const QStringView line : QStringView(rows).split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() != 3)
            continue;
        const QString artist = fields[0].toString();
        const QString lowered = artist.toLower();
        if (!seenArtists.contains(lowered)) {
            seenArtists.insert(lowered);
            artists.append(artist);
        }
        const QString album = fields[1].toString();
        const QString albumKey = lowered + QChar(u'\t') + album;
        if (!seenAlbums.contains(albumKey)) {
            seenAlbums.insert(albumKey);
            albums.append(album);
        }
        titles.append(fields[2].toString());
    }

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    models[0].setRows(sorted(artists, collator));
    models[1].setRows(sorted(albums, collator));
    models[2].setRows(sorted(titles, collator));
    quillet::bench::PaintWatch watch({lists[0], lists[1], lists[2]});
    if (!watch.waitUntilPainted())
        return 1;
    std::printf("%d %d %d %ld\n", models[0].rowCount(), models[1].rowCount(), models[2].rowCount(),
                quillet::bench::peakResidentKiB());
    return 0;
}
