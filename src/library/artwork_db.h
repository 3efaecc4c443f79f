// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillet {

struct Library;
struct TrackRecord;

/// A decoded cover: 8-bit red, green, blue per pixel, row after row, no gap between rows.
/// Plain bytes so that the copy and the command line can use it without a GUI module.
struct CoverImage {
    int width = 0;
    int height = 0;
    std::vector<quint8> rgb;  // width * height * 3 bytes

    bool isNull() const { return width <= 0 || height <= 0; }
};

/// One stored picture of an image record, as the artwork database describes it. The stored
/// width and height include the leading padding: the picture is columns horizontalPadding ..
/// width - 1 and rows verticalPadding .. height - 1 of a frame as wide as the format's.
struct ArtworkThumbnail {
    quint32 formatId = 0;
    QString fileName;  // the .ithmb file, as stored (":F1029_1.ithmb")
    quint32 offset = 0;
    quint32 byteSize = 0;
    qint32 verticalPadding = 0;
    qint32 horizontalPadding = 0;
    qint32 height = 0;
    qint32 width = 0;
};

/// One image record (mhii): the cover shared by every track that holds its id.
struct ArtworkImage {
    quint32 id = 0;
    quint64 trackDbid = 0;  // the first track that used it; the others find it by id only
    std::vector<ArtworkThumbnail> thumbnails;
};

/// How the pixels of a thumbnail format are laid out. Only 5-6-5 little-endian is decoded.
enum class ArtworkPixelFormat { Rgb565LittleEndian, Other };

/// A thumbnail format of the device: frame size and pixel layout.
struct ArtworkFormat {
    quint32 id = 0;
    qint32 frameWidth = 0;
    qint32 frameHeight = 0;
    ArtworkPixelFormat pixels = ArtworkPixelFormat::Other;
};

/// What one ArtworkDB holds: its image records by id and the per-format thumbnail sizes of its
/// file list (mhif). A damaged record is left out; the rest stays usable.
struct ArtworkIndex {
    std::map<quint32, ArtworkImage> images;
    std::map<quint32, quint32> fileImageSizes;  // format id -> bytes per thumbnail
};

/// Parses the bytes of an ArtworkDB. Never reads outside `bytes`; a record whose lengths do not
/// fit is dropped with whatever follows it in its list.
ArtworkIndex parseArtworkDB(const QByteArray& bytes);

/// The cover formats that a device description (SysInfoExtended, an XML property list) lists
/// under AlbumArt. Formats without an id or a frame size are left out.
std::vector<ArtworkFormat> parseAlbumArtFormats(const QByteArray& sysInfoExtended);

/// The cover formats of the models whose ArtworkDB names no sizes of its own (iPod photo, video,
/// classic and the nanos up to the 4th generation), all 5-6-5 little-endian.
const std::vector<ArtworkFormat>& builtInArtworkFormats();

/// The largest thumbnail decoded, in pixels a side and in bytes of stored pixels. The real formats
/// are a few hundred pixels square; a device description or database that claims far more
/// (32767 x 32767 is 2 GB a picture) is damaged or hostile, and decoding it would take gigabytes
/// and minutes for a cover that is then too big to use.
inline constexpr qint32 kMaxThumbnailSide = 2048;
inline constexpr qint64 kMaxThumbnailBytes = 16 * 1024 * 1024;

/// Whether a thumbnail is small enough to be decoded: the format's frame and the stored width
/// and height at most kMaxThumbnailSide, and the frame's pixels as well as the byte size the
/// database gives at most kMaxThumbnailBytes. Asked before any of its pixels are read.
bool withinThumbnailLimits(const ArtworkThumbnail& thumb, const ArtworkFormat& format);

/// Decodes one thumbnail out of `pixels` (exactly its stored bytes) into RGB888, padding cut off.
/// Nothing when the format is not 5-6-5 little-endian, the thumbnail is beyond the limits above,
/// or the numbers do not fit together.
std::optional<CoverImage> decodeThumbnail(const ArtworkThumbnail& thumb, const ArtworkFormat& format,
                                          const QByteArray& pixels);

/// One thumbnail as the iPod stores it, read but not decoded: what decodeThumbnail makes a cover
/// of. Two of them with the same numbers and bytes are the same picture.
struct StoredThumbnail {
    ArtworkThumbnail thumb;
    ArtworkFormat format;
    QByteArray pixels;

    bool samePictureAs(const StoredThumbnail& other) const;
};

/// The iPod's artwork database (iPod_Control/Artwork/ArtworkDB and its .ithmb files), read on
/// first use, not when the library loads. Owned by whoever shows or copies covers; one instance
/// per iPod root. Reads only; every file is opened read-only. Safe to use from several threads.
class ArtworkDB {
  public:
    explicit ArtworkDB(QString root);
    ~ArtworkDB();
    ArtworkDB(const ArtworkDB&) = delete;
    ArtworkDB& operator=(const ArtworkDB&) = delete;

    const QString& root() const { return m_root; }

    /// The largest decodable thumbnail of image record `imageId`, or nothing (no such record,
    /// no artwork database, damage, or only formats that are not 5-6-5 little-endian or are
    /// beyond the thumbnail limits). A thumbnail beyond the limits is passed over unread.
    std::optional<CoverImage> cover(quint32 imageId) const;
    /// The thumbnail cover() decodes, as stored: the same choice, without the decoding.
    std::optional<StoredThumbnail> storedCover(quint32 imageId) const;

    /// The image record `imageId` as read, or nullptr.
    const ArtworkImage* image(quint32 imageId) const;

    /// The format the cover of a thumbnail is decoded with, or nothing when it is unknown.
    std::optional<ArtworkFormat> format(quint32 formatId) const;

    /// Whether the database has been read yet (it is read by the first question above).
    bool isRead() const;

  private:
    struct State;
    const State& state() const;

    QString m_root;
    mutable std::once_flag m_once;
    mutable std::unique_ptr<State> m_state;
    mutable std::atomic<bool> m_read{false};
};

/// The covers of the loaded iPod's tracks, for whoever shows or copies them. Keeps one ArtworkDB
/// for the root last asked about; another root, or an ArtworkDB file that changed since (the iPod
/// was synced again), starts a fresh one. Not thread-safe: one instance per user.
class TrackCovers {
  public:
    /// The cover of `track` of `library` (through the image id its details hold) on the iPod at
    /// `root`, or nothing.
    std::optional<CoverImage> cover(const Library& library, const TrackRecord& track, const QString& root);
    /// The same as stored, not decoded yet (see ArtworkDB::storedCover).
    std::optional<StoredThumbnail> storedCover(const Library& library, const TrackRecord& track, const QString& root);

  private:
    std::unique_ptr<ArtworkDB> m_artwork;
    qint64 m_size = -1;
    QDateTime m_modified;
};

}  // namespace quillet
