// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/library_builder.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace quillet::test {

TrackRecord makeTrack(const QString& title, qint32 number, qint16 kind, qint64 size)
{
    TrackRecord t;
    t.Title = title;
    t.TrackNumber = number;
    t.Kind = kind;
    t.FileSize = size;
    return t;
}

AlbumRecord makeAlbum(const QString& name, std::vector<TrackRecord> tracks)
{
    AlbumRecord a;
    a.Name = name;
    a.Tracks = std::move(tracks);
    return a;
}

ArtistRecord makeArtist(const QString& name, std::vector<AlbumRecord> albums)
{
    ArtistRecord a;
    a.Name = name;
    a.Albums = std::move(albums);
    return a;
}

Library makeLibrary(std::vector<ArtistRecord> artists)
{
    Library lib;
    lib.Artists = std::move(artists);
    for (ArtistRecord& artist : lib.Artists)
        for (AlbumRecord& album : artist.Albums)
            for (TrackRecord& track : album.Tracks) {
                track.Path = TrackPath(QStringLiteral("/ipod/") + artist.Name + QLatin1Char('/') + album.Name
                                       + QLatin1Char('/') + track.Title);
                ++lib.TrackCount;
                lib.TotalSize += track.FileSize;
            }
    return lib;
}

TrackRecord& addTrack(Library& library, const QString& artist, const QString& album, const TrackRecord& track)
{
    auto artistIt = std::find_if(library.Artists.begin(), library.Artists.end(),
                                 [&](const ArtistRecord& a) { return a.Name == artist; });
    if (artistIt == library.Artists.end()) {
        library.Artists.push_back(ArtistRecord{artist, {}, false, 0});
        artistIt = library.Artists.end() - 1;
    }
    auto albumIt = std::find_if(artistIt->Albums.begin(), artistIt->Albums.end(),
                                [&](const AlbumRecord& a) { return a.Name == album; });
    if (albumIt == artistIt->Albums.end()) {
        artistIt->Albums.push_back(AlbumRecord{album, {}, false, 0});
        albumIt = artistIt->Albums.end() - 1;
    }
    albumIt->Tracks.push_back(track);
    ++library.TrackCount;
    library.TotalSize += track.FileSize;
    return albumIt->Tracks.back();
}

namespace {

// A small deterministic generator (xorshift), so every run builds the same library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t m_state;
};

const QStringList kWords = {
    QStringLiteral("love"),   QStringLiteral("night"),    QStringLiteral("river"),     QStringLiteral("blue"),
    QStringLiteral("heart"),  QStringLiteral("summer"),   QStringLiteral("road"),      QStringLiteral("fire"),
    QStringLiteral("dream"),  QStringLiteral("silver"),   QStringLiteral("moon"),      QStringLiteral("city"),
    QStringLiteral("rain"),   QStringLiteral("golden"),   QStringLiteral("shadow"),    QStringLiteral("ocean"),
    QStringLiteral("wild"),   QStringLiteral("electric"), QStringLiteral("winter"),    QStringLiteral("light"),
    QStringLiteral("ghost"),  QStringLiteral("paper"),    QStringLiteral("stone"),     QStringLiteral("échos"),
    QStringLiteral("velvet"), QStringLiteral("morning"),  QStringLiteral("highway"),   QStringLiteral("garden"),
    QStringLiteral("north"),  QStringLiteral("glass"),    QStringLiteral("satellite"), QStringLiteral("Ümlaut"),
};

QString phrase(Random& rng, int minWords, int maxWords)
{
    const int n = minWords + rng.below(maxWords - minWords + 1);
    QString s;
    for (int i = 0; i < n; ++i) {
        QString w = kWords.at(rng.below(static_cast<int>(kWords.size())));
        if (rng.below(3) != 0)
            w[0] = w[0].toUpper();
        if (i > 0)
            s += QLatin1Char(' ');
        s += w;
    }
    return s;
}

}  // namespace

Library makeGeneratedLibrary(int tracks)
{
    Random rng(0x5eed1234abcdULL);
    const int albumCount = tracks / 13 > 0 ? tracks / 13 : 1;
    const int artistCount = tracks / 80 > 0 ? tracks / 80 : 1;
    std::vector<ArtistRecord> artists(static_cast<std::size_t>(artistCount));
    for (int a = 0; a < artistCount; ++a)
        artists[static_cast<std::size_t>(a)].Name = phrase(rng, 1, 3) + QStringLiteral(" ") + QString::number(a);
    // Albums go to artists round-robin with a little jitter; tracks are spread over albums.
    std::vector<std::size_t> albumArtist;
    for (int b = 0; b < albumCount; ++b) {
        const auto a = static_cast<std::size_t>((b + rng.below(3)) % artistCount);
        AlbumRecord album;
        album.Name = phrase(rng, 1, 4);
        artists[a].Albums.push_back(album);
        albumArtist.push_back(a);
    }
    std::vector<std::size_t> albumIndex(albumArtist.size());
    {
        std::vector<std::size_t> next(artists.size(), 0);
        for (std::size_t b = 0; b < albumArtist.size(); ++b)
            albumIndex[b] = next[albumArtist[b]]++;
    }
    for (int t = 0; t < tracks; ++t) {
        const auto b = static_cast<std::size_t>(t % albumCount);
        AlbumRecord& album = artists[albumArtist[b]].Albums[albumIndex[b]];
        const bool video = rng.below(20) == 0;
        album.Tracks.push_back(makeTrack(phrase(rng, 1, 5), static_cast<qint32>(album.Tracks.size() + 1),
                                         video ? qint16(2) : qint16(1),
                                         2000000 + static_cast<qint64>(rng.below(10000000))));
    }
    // Every artist has an album and every album a track, as the readers guarantee.
    std::vector<ArtistRecord> kept;
    for (ArtistRecord& artist : artists)
        if (!artist.Albums.empty())
            kept.push_back(std::move(artist));
    return makeLibrary(std::move(kept));
}

}  // namespace quillet::test
