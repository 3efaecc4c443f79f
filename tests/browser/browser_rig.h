// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// A browser over fake window controls and an in-memory library, loaded the way the window
// loads an iPod.

#include "browser/browser.h"
#include "support/fake_browser_controls.h"
#include "support/library_builder.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures for QString and QStringList.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace quillet::test {

inline QLocale testLocale()
{
    return QLocale(QStringLiteral("en_US"));
}

struct BrowserRig {
    explicit BrowserRig(std::vector<ArtistRecord> artists)
        : lib(makeLibrary(std::move(artists))), browser(lib, w.controls(), testLocale())
    {
        load();
    }
    explicit BrowserRig(Library library) : lib(std::move(library)), browser(lib, w.controls(), testLocale()) { load(); }

    /// What the window's load does around the reader.
    void load()
    {
        browser.resetForLoad();
        browser.showLoadedLibrary();
    }
    /// A new iPod: another library read into the same tree.
    void loadAnother(std::vector<ArtistRecord> artists)
    {
        browser.resetForLoad();
        lib = makeLibrary(std::move(artists));
        browser.showLoadedLibrary();
    }

    const BrowserState& s() const { return browser.state(); }

    /// Row of `text` in `list`; fails the test when it is missing.
    static int row(const FakeCheckList& list, const QString& text)
    {
        const qsizetype r = list.texts().indexOf(text);
        EXPECT_GE(r, 0) << "no row " << text.toStdString() << " in "
                        << list.texts().join(QStringLiteral(", ")).toStdString();
        return static_cast<int>(r);
    }
    QString currentText(const FakeCheckList& list) const
    {
        return list.currentRow() < 0 ? QStringLiteral("<none>") : list.text(list.currentRow());
    }
    /// The rows after the All row.
    static QStringList items(const FakeCheckList& list) { return list.texts().mid(1); }

    void clickArtist(const QString& text) { w.lstArtists.userClick(row(w.lstArtists, text)); }
    void clickAlbum(const QString& text) { w.lstAlbums.userClick(row(w.lstAlbums, text)); }
    void clickSong(const QString& text) { w.lstSongs.userClick(row(w.lstSongs, text)); }
    void type(const QString& text) { w.txtSearch.userType(text); }

    const TrackRecord& track(const QString& artist, const QString& album, const QString& title) const
    {
        for (const ArtistRecord& a : lib.Artists)
            if (a.Name == artist)
                for (const AlbumRecord& b : a.Albums)
                    if (b.Name == album)
                        for (const TrackRecord& t : b.Tracks)
                            if (t.Title == title)
                                return t;
        throw std::out_of_range("no such track");
    }
    const AlbumRecord& album(const QString& artist, const QString& album) const
    {
        for (const ArtistRecord& a : lib.Artists)
            if (a.Name == artist)
                for (const AlbumRecord& b : a.Albums)
                    if (b.Name == album)
                        return b;
        throw std::out_of_range("no such album");
    }
    const ArtistRecord& artist(const QString& name) const
    {
        for (const ArtistRecord& a : lib.Artists)
            if (a.Name == name)
                return a;
        throw std::out_of_range("no such artist");
    }

    FakeBrowserWindow w;
    Library lib;
    Browser browser;
};

inline QStringList L(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out.append(QString::fromUtf8(t));
    return out;
}

}  // namespace quillet::test
