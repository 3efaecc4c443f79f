// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "support/gpod_media_ipod.h"

#include "support/media_files.h"
#include "support/video_files.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace quillet::test {

// The order matters: writeGpodMediaIPod derives folder, file name and track number from the
// position. "Dusk", at index 2, becomes F02/S002.mp3 and track 3, so a song inserted in the middle
// renames all those after it.
std::vector<MediaSong> mediaSongs()
{
    return {
        {QStringLiteral("Morning"), QStringLiteral("Alpha Band"), QStringLiteral("First Light"), QStringLiteral("mp3")},
        {QStringLiteral("Noon"), QStringLiteral("Alpha Band"), QStringLiteral("First Light"), QStringLiteral("m4a")},
        {QStringLiteral("Dusk"), QStringLiteral("ALPHA BAND"), QStringLiteral("First Light"), QStringLiteral("mp3")},
        {QStringLiteral("Night"), QStringLiteral("Beta"), QStringLiteral("Second"), QStringLiteral("m4a")},
        {QStringLiteral("Dawn"), QStringLiteral("Beta"), QStringLiteral("Second"), QStringLiteral("mp3")},
        {QStringLiteral("Clip"), QStringLiteral("Beta"), QStringLiteral("Clips"), QStringLiteral("m4v")},
        {QStringLiteral("Étude"), QStringLiteral("Gamma"), QStringLiteral("Second"), QStringLiteral("m4a")},
        {QStringLiteral("Coda"), QStringLiteral("Gamma"), QStringLiteral("Finale"), QStringLiteral("mp3")},
    };
}

// The type only chooses between video and tone. For a tone the choice of MP3 or M4A reaches
// writeTone through the extension of `path` alone, so that must match the type.
void writeMediaFile(const QString& path, const MediaSong& song)
{
    const QStringList tags{QStringLiteral("title=") + song.title, QStringLiteral("artist=") + song.artist,
                           QStringLiteral("album=") + song.album};
    if (song.type == QLatin1String("m4v"))
        writeVideo(path, tags);
    else
        writeTone(path, tags);
}

// Writes the media files first, since the database records their sizes, and stops at the first
// file that fails, before any database is written.
QString writeGpodMediaIPod(const QString& root, GpodFormat format, const std::vector<MediaSong>& songs)
{
    std::vector<GpodTrack> tracks;
    for (size_t i = 0; i < songs.size(); ++i) {
        const MediaSong& song = songs[i];
        // Folders repeat every three songs, so index 4 is stored as F01/S004.mp3.
        const QString folder = QStringLiteral("F%1").arg(i % 3, 2, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("S%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(song.type);
        const QString path = root + QStringLiteral("/iPod_Control/Music/") + folder + QLatin1Char('/') + name;
        writeMediaFile(path, song);
        // writeMediaFile returns nothing and reports through googletest. An earlier fatal failure
        // in the same test also ends the loop here.
        if (::testing::Test::HasFatalFailure())
            return QStringLiteral("ffmpeg could not write ") + path;
        GpodTrack& track = tracks.emplace_back();
        track.title = song.title;
        track.artist = song.artist;
        track.album = song.album;
        track.trackNumber = static_cast<qint32>(i + 1);
        track.size = static_cast<quint32>(QFileInfo(path).size());
        const bool video = song.type == QLatin1String("m4v");
        track.filetype = video                               ? QStringLiteral("MPEG-4 video file")
                         : song.type == QLatin1String("mp3") ? QStringLiteral("MPEG audio file")
                                                             : QStringLiteral("AAC audio file");
        track.mediaType = video ? 2 : 1;
        // The same file as `path`, but from the iPod's root and with colons between the parts.
        track.ipodPath = QStringLiteral(":iPod_Control:Music:") + folder + QLatin1Char(':') + name;
    }
    return writeGpodLibrary(root, format, tracks);
}

}  // namespace quillet::test
