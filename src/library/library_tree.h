#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace quillet {

/// One media file of an album. Owned by its AlbumRecord.
struct TrackRecord {
    QString Path;          // the file on the iPod, root + "/" + its place under the root
    QString Title;         // "UNKNOWN" when the library has no title
    qint32 TrackNumber = 0;
    qint64 FileSize = 0;   // bytes; 64-bit so that 2-4 GiB videos are sized right
    qint16 Kind = 0;       // 1 audio, 2 video, 0 anything else
    bool Checked = false;
    qint32 SourceIndex = 0;  // in a filtered tree: index of this track in its album of the full tree
};

/// One album of one artist. Owned by its ArtistRecord.
struct AlbumRecord {
    QString Name;  // "UNKNOWN" when the library has none
    std::vector<TrackRecord> Tracks;
    bool Checked = false;
    qint32 SourceIndex = 0;
};

/// One artist with its albums, in the order the reader met them.
struct ArtistRecord {
    QString Name;  // "UNKNOWN" when the library has none
    std::vector<AlbumRecord> Albums;
    bool Checked = false;
    qint32 SourceIndex = 0;
};

using ArtistList = std::vector<ArtistRecord>;

/// The loaded library and the state that goes with a load. One instance is owned by
/// the program (window or command line) and handed by reference to whoever reads it.
struct Library {
    ArtistList Artists;      // the tree shown: the full library, or a filtered copy
    qint32 TrackCount = 0;   // tracks added by the last load; 0 means "no music"
    bool Loading = false;    // a reader is running
    qint64 TotalSize = 0;    // sum of FileSize over the last load, in bytes
};

/// Kind code of a library kind text: 1 audio, 2 video, 0 anything else. Exact comparison.
qint16 KindCode(const QString& KindName);

/// Whether a track of kind code `Filetype` belongs in the view whose tab caption is `tabCaption`
/// ("All Files", "Audio", "Video"; any other caption accepts nothing).
bool CorrectFiletype(int Filetype, const QString& tabCaption);

/// Tab captions of the type filter.
inline const QString kTabAllFiles = QStringLiteral("All Files");
inline const QString kTabAudio = QStringLiteral("Audio");
inline const QString kTabVideo = QStringLiteral("Video");

/// The name given to an empty artist, album or title.
inline const QString kUnknown = QStringLiteral("UNKNOWN");

}  // namespace quillet
