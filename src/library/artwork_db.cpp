// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/artwork_db.h"

#include "library/device_path.h"
#include "library/library_tree.h"
#include "library/regular_file.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

namespace quillet {

namespace {

const QString kArtworkFolderRelative = QStringLiteral("iPod_Control/Artwork");
const QString kSysInfoExtendedRelative = QStringLiteral("iPod_Control/Device/SysInfoExtended");

// Files bigger than these are not artwork databases or device descriptions of any real iPod; they
// are left alone rather than read whole.
constexpr qint64 kMaxArtworkDBBytes = 256 * 1024 * 1024;
constexpr qint64 kMaxSysInfoBytes = 4 * 1024 * 1024;

// 'L565' as the device description spells the pixel format of 5-6-5 little-endian thumbnails.
constexpr quint32 kPixelFormatRgb565LE = 0x4C353635u;

/// Bounds-checked little-endian reads from one buffer. Every read says whether it fitted.
class Bytes {
  public:
    explicit Bytes(const QByteArray& bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    qsizetype size() const { return m_size; }

    bool fits(qsizetype pos, qsizetype count) const
    {
        return pos >= 0 && count >= 0 && pos <= m_size && count <= m_size - pos;
    }

    bool tagAt(qsizetype pos, const char (&tag)[5]) const
    {
        return fits(pos, 4) && std::memcmp(m_data + pos, tag, 4) == 0;
    }

    std::optional<quint32> u32(qsizetype pos) const
    {
        if (!fits(pos, 4))
            return std::nullopt;
        return static_cast<quint32>(byte(pos) | (byte(pos + 1) << 8) | (byte(pos + 2) << 16) | (byte(pos + 3) << 24));
    }

    std::optional<quint16> u16(qsizetype pos) const
    {
        if (!fits(pos, 2))
            return std::nullopt;
        return static_cast<quint16>(byte(pos) | (byte(pos + 1) << 8));
    }

    std::optional<qint16> i16(qsizetype pos) const
    {
        const std::optional<quint16> v = u16(pos);
        if (!v)
            return std::nullopt;
        return static_cast<qint16>(*v);
    }

    std::optional<quint64> u64(qsizetype pos) const
    {
        const std::optional<quint32> low = u32(pos);
        const std::optional<quint32> high = u32(pos + 4);
        if (!low || !high)
            return std::nullopt;
        return (static_cast<quint64>(*high) << 32) | *low;
    }

    const char* at(qsizetype pos) const { return m_data + pos; }

  private:
    quint32 byte(qsizetype pos) const { return static_cast<quint8>(m_data[pos]); }

    const char* m_data;
    qsizetype m_size;
};

/// The extent of one record: where it starts, where its children start and where it ends.
struct Extent {
    qsizetype begin = 0;
    qsizetype body = 0;  // begin + header length
    qsizetype end = 0;   // begin + total length
};

/// A record of `tag` at `pos` whose header length is at least `minHeader`, whose total length
/// covers its header, and which ends by `limit`. Nothing when any of that does not hold.
enum class Length { Total, None, TotalOrToLimit };

std::optional<Extent> recordAt(const Bytes& b, qsizetype pos, qsizetype limit, const char (&tag)[5], quint32 minHeader,
                               Length length = Length::Total)
{
    if (!b.tagAt(pos, tag))
        return std::nullopt;
    const std::optional<quint32> header = b.u32(pos + 4);
    if (!header || *header < minHeader || static_cast<qint64>(*header) > limit - pos)
        return std::nullopt;
    Extent e;
    e.begin = pos;
    e.body = pos + static_cast<qsizetype>(*header);
    if (length == Length::None) {
        e.end = limit;
        return e;
    }
    const std::optional<quint32> total = b.u32(pos + 8);
    if (!total || *total < *header)
        return std::nullopt;
    if (static_cast<qint64>(*total) > limit - pos) {
        if (length != Length::TotalOrToLimit)
            return std::nullopt;
        e.end = limit;
        return e;
    }
    e.end = pos + static_cast<qsizetype>(*total);
    return e;
}

/// The file name held by a string object (mhod type 3) inside a thumbnail object.
std::optional<QString> fileNameAt(const Bytes& b, qsizetype pos, qsizetype limit)
{
    const std::optional<Extent> e = recordAt(b, pos, limit, "mhod", 24);
    if (!e || b.u16(pos + 12) != quint16{3})
        return std::nullopt;
    const std::optional<quint32> length = b.u32(e->body);
    const std::optional<quint32> encoding = b.u32(e->body + 4);
    const qsizetype text = e->body + 12;
    if (!length || !encoding || text > e->end || static_cast<qint64>(*length) > e->end - text)
        return std::nullopt;
    const auto count = static_cast<qsizetype>(*length);
    if (*encoding == 2) {
        // UTF-16LE, read byte by byte: the text need not be aligned in the file.
        QString name;
        name.reserve(count / 2);
        for (qsizetype i = 0; i + 1 < count; i += 2)
            name.append(QChar(*b.u16(text + i)));
        return name;
    }
    return QString::fromUtf8(b.at(text), count);
}

/// A thumbnail object (mhni) with its file name; nothing when damaged.
std::optional<ArtworkThumbnail> thumbnailAt(const Bytes& b, qsizetype pos, qsizetype limit)
{
    const std::optional<Extent> e = recordAt(b, pos, limit, "mhni", 36);
    if (!e)
        return std::nullopt;
    ArtworkThumbnail t;
    t.formatId = *b.u32(pos + 16);
    t.offset = *b.u32(pos + 20);
    t.byteSize = *b.u32(pos + 24);
    t.verticalPadding = *b.i16(pos + 28);
    t.horizontalPadding = *b.i16(pos + 30);
    t.height = *b.i16(pos + 32);
    t.width = *b.i16(pos + 34);
    const std::optional<QString> name = fileNameAt(b, e->body, e->end);
    if (!name || name->isEmpty())
        return std::nullopt;
    t.fileName = *name;
    return t;
}

/// An image record (mhii) and the thumbnails of its containers (mhod type 2). A damaged
/// container loses its thumbnail; a container whose own length is broken ends the record there.
std::optional<ArtworkImage> imageAt(const Bytes& b, const Extent& e)
{
    ArtworkImage image;
    const std::optional<quint32> children = b.u32(e.begin + 12);
    const std::optional<quint32> id = b.u32(e.begin + 16);
    const std::optional<quint64> dbid = b.u64(e.begin + 20);
    if (!children || !id || !dbid)
        return std::nullopt;
    image.id = *id;
    image.trackDbid = *dbid;
    qsizetype pos = e.body;
    for (quint32 i = 0; i < *children && pos < e.end; ++i) {
        const std::optional<Extent> child = recordAt(b, pos, e.end, "mhod", 14);
        if (!child || child->end == pos)
            break;
        if (b.u16(pos + 12) == quint16{2})
            if (std::optional<ArtworkThumbnail> t = thumbnailAt(b, child->body, child->end))
                image.thumbnails.push_back(std::move(*t));
        pos = child->end;
    }
    return image;
}

void readImageList(const Bytes& b, qsizetype pos, qsizetype limit, ArtworkIndex& index)
{
    // The list header has no total length: its records run to the end of the data set.
    const std::optional<Extent> list = recordAt(b, pos, limit, "mhli", 12, Length::None);
    if (!list)
        return;
    const quint32 count = *b.u32(pos + 8);
    qsizetype at = list->body;
    for (quint32 i = 0; i < count && at < limit; ++i) {
        const std::optional<Extent> record = recordAt(b, at, limit, "mhii", 28);
        if (!record || record->end == at)
            return;  // without a sound length the next record cannot be found
        if (std::optional<ArtworkImage> image = imageAt(b, *record))
            index.images.emplace(image->id, std::move(*image));  // the first of a repeated id wins
        at = record->end;
    }
}

void readFileList(const Bytes& b, qsizetype pos, qsizetype limit, ArtworkIndex& index)
{
    const std::optional<Extent> list = recordAt(b, pos, limit, "mhlf", 12, Length::None);
    if (!list)
        return;
    const quint32 count = *b.u32(pos + 8);
    qsizetype at = list->body;
    for (quint32 i = 0; i < count && at < limit; ++i) {
        const std::optional<Extent> record = recordAt(b, at, limit, "mhif", 24);
        if (!record || record->end == at)
            return;
        index.fileImageSizes.emplace(*b.u32(at + 16), *b.u32(at + 20));
        at = record->end;
    }
}

/// The value of a property-list element as text; nested containers are skipped and give nothing.
QString plistScalar(QXmlStreamReader& xml)
{
    const QStringView name = xml.name();
    if (name == u"dict" || name == u"array") {
        xml.skipCurrentElement();
        return {};
    }
    if (name == u"true" || name == u"false") {
        const QString text = name.toString();
        xml.skipCurrentElement();
        return text;
    }
    return xml.readElementText(QXmlStreamReader::SkipChildElements);
}

std::optional<quint32> plistNumber(const QString& text, bool hexText)
{
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok, hexText ? 16 : 10);
    if (!ok || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<quint32>(value);
}

/// One dict of the AlbumArt array; the reader stands on its start element.
std::optional<ArtworkFormat> albumArtFormat(QXmlStreamReader& xml)
{
    std::optional<quint32> id;
    std::optional<quint32> width;
    std::optional<quint32> height;
    std::optional<quint32> pixels;
    QString key;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"key") {
            key = xml.readElementText();
            continue;
        }
        const bool isString = xml.name() == u"string";
        const QString value = plistScalar(xml);
        if (key == u"FormatId")
            id = plistNumber(value, false);
        else if (key == u"RenderWidth")
            width = plistNumber(value, false);
        else if (key == u"RenderHeight")
            height = plistNumber(value, false);
        else if (key == u"PixelFormat")
            pixels = plistNumber(value, isString);  // "4C353635" as text, or the number itself
        key.clear();
    }
    if (!id || !width || !height || *width == 0 || *height == 0 || *width > 0x7FFF || *height > 0x7FFF)
        return std::nullopt;
    ArtworkFormat f;
    f.id = *id;
    f.frameWidth = static_cast<qint32>(*width);
    f.frameHeight = static_cast<qint32>(*height);
    f.pixels = pixels == kPixelFormatRgb565LE ? ArtworkPixelFormat::Rgb565LittleEndian : ArtworkPixelFormat::Other;
    return f;
}

qint64 pictureArea(const ArtworkThumbnail& t)
{
    return static_cast<qint64>(t.width - t.horizontalPadding) * (t.height - t.verticalPadding);
}

/// The .ithmb file a thumbnail names (":F1029_1.ithmb"), as a name inside the Artwork folder.
/// Names that would lead anywhere else are refused.
std::optional<QString> ithmbName(const QString& stored)
{
    QString name = stored;
    while (name.startsWith(QLatin1Char(':')))
        name.remove(0, 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char(':'))
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return std::nullopt;
    return name;
}

}  // namespace

ArtworkIndex parseArtworkDB(const QByteArray& bytes)
{
    ArtworkIndex index;
    const Bytes b(bytes);
    const std::optional<Extent> file = recordAt(b, 0, b.size(), "mhfd", 24, Length::None);
    if (!file)
        return index;
    // The stored total length is not trusted to end the data sets: the file's own size does.
    qsizetype pos = file->body;
    while (pos < b.size()) {
        // A data set cut short by the end of the file keeps the records that lie before the cut.
        const std::optional<Extent> set = recordAt(b, pos, b.size(), "mhsd", 14, Length::TotalOrToLimit);
        if (!set || set->end == pos)
            break;
        const quint16 type = *b.u16(pos + 12);
        if (type == 1)
            readImageList(b, set->body, set->end, index);
        else if (type == 3)
            readFileList(b, set->body, set->end, index);
        pos = set->end;
    }
    return index;
}

std::vector<ArtworkFormat> parseAlbumArtFormats(const QByteArray& sysInfoExtended)
{
    std::vector<ArtworkFormat> formats;
    QXmlStreamReader xml(sysInfoExtended);
    // plist > dict: only the top-level AlbumArt key counts (photo and chapter formats look alike).
    if (!xml.readNextStartElement() || xml.name() != u"plist")
        return formats;
    if (!xml.readNextStartElement() || xml.name() != u"dict")
        return formats;
    QString key;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"key") {
            key = xml.readElementText();
            continue;
        }
        if (key == u"AlbumArt" && xml.name() == u"array") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"dict") {
                    if (std::optional<ArtworkFormat> f = albumArtFormat(xml))
                        formats.push_back(*f);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
        key.clear();
    }
    return formats;
}

const std::vector<ArtworkFormat>& builtInArtworkFormats()
{
    // Frame sizes as these models' artwork databases store them (each checked against a database
    // written for that model): the thumbnail's byte size is exactly a frame.
    static const std::vector<ArtworkFormat> formats = [] {
        const struct {
            quint32 id;
            qint32 side;
        } square[] = {
            {1016, 140}, {1017, 56}, {1027, 100}, {1028, 100}, {1029, 200}, {1031, 42}, {1055, 128}, {1056, 128},
            {1060, 320}, {1061, 56}, {1068, 128}, {1071, 240}, {1073, 240}, {1074, 50}, {1078, 80},  {1084, 240},
        };
        std::vector<ArtworkFormat> list;
        for (const auto& s : square)
            list.push_back({s.id, s.side, s.side, ArtworkPixelFormat::Rgb565LittleEndian});
        return list;
    }();
    return formats;
}

bool withinThumbnailLimits(const ArtworkThumbnail& thumb, const ArtworkFormat& format)
{
    // Every product in 64 bits: 32767 x 32767 x 2 does not fit in 32.
    constexpr qint64 kBytesPerPixel = 2;  // 5-6-5, the only kind decoded
    const qint64 frameBytes =
        static_cast<qint64>(format.frameWidth) * static_cast<qint64>(format.frameHeight) * kBytesPerPixel;
    return format.frameWidth <= kMaxThumbnailSide && format.frameHeight <= kMaxThumbnailSide
           && thumb.width <= kMaxThumbnailSide && thumb.height <= kMaxThumbnailSide && frameBytes <= kMaxThumbnailBytes
           && static_cast<qint64>(thumb.byteSize) <= kMaxThumbnailBytes;
}

namespace {

/// Whether decodeThumbnail makes a picture of these: the numbers fit together and the bytes are
/// all there.
bool decodable(const ArtworkThumbnail& thumb, const ArtworkFormat& format, const QByteArray& pixels)
{
    if (format.pixels != ArtworkPixelFormat::Rgb565LittleEndian || !withinThumbnailLimits(thumb, format))
        return false;
    const qint64 frameW = format.frameWidth;
    const qint64 frameH = format.frameHeight;
    if (frameW <= 0 || frameH <= 0 || static_cast<qint64>(thumb.byteSize) != frameW * frameH * 2
        || pixels.size() != static_cast<qsizetype>(thumb.byteSize))
        return false;
    return thumb.horizontalPadding >= 0 && thumb.verticalPadding >= 0 && thumb.width <= frameW && thumb.height <= frameH
           && thumb.horizontalPadding < thumb.width && thumb.verticalPadding < thumb.height;
}

}  // namespace

bool StoredThumbnail::samePictureAs(const StoredThumbnail& other) const
{
    return thumb.width == other.thumb.width && thumb.height == other.thumb.height
           && thumb.horizontalPadding == other.thumb.horizontalPadding
           && thumb.verticalPadding == other.thumb.verticalPadding && format.frameWidth == other.format.frameWidth
           && format.frameHeight == other.format.frameHeight && format.pixels == other.format.pixels
           && pixels == other.pixels;
}

std::optional<CoverImage> decodeThumbnail(const ArtworkThumbnail& thumb, const ArtworkFormat& format,
                                          const QByteArray& pixels)
{
    if (!decodable(thumb, format, pixels))
        return std::nullopt;
    const qint64 frameW = format.frameWidth;

    CoverImage image;
    image.width = thumb.width - thumb.horizontalPadding;
    image.height = thumb.height - thumb.verticalPadding;
    image.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    const auto* src = reinterpret_cast<const quint8*>(pixels.constData());
    quint8* out = image.rgb.data();
    for (qint64 row = thumb.verticalPadding; row < thumb.height; ++row) {
        const quint8* p = src + (row * frameW + thumb.horizontalPadding) * 2;
        for (qint64 col = thumb.horizontalPadding; col < thumb.width; ++col, p += 2) {
            const unsigned v = static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
            const unsigned r = (v >> 11) & 0x1F;
            const unsigned g = (v >> 5) & 0x3F;
            const unsigned bl = v & 0x1F;
            // Replicating the high bits into the low ones maps 31 and 63 to 255: white stays white.
            *out++ = static_cast<quint8>((r << 3) | (r >> 2));
            *out++ = static_cast<quint8>((g << 2) | (g >> 4));
            *out++ = static_cast<quint8>((bl << 3) | (bl >> 2));
        }
    }
    return image;
}

struct ArtworkDB::State {
    ArtworkIndex index;
    std::map<quint32, ArtworkFormat> formats;
};

ArtworkDB::ArtworkDB(QString root) : m_root(std::move(root)) {}

ArtworkDB::~ArtworkDB() = default;

bool ArtworkDB::isRead() const
{
    return m_read.load(std::memory_order_acquire);
}

const ArtworkDB::State& ArtworkDB::state() const
{
    std::call_once(m_once, [this] {
        auto s = std::make_unique<State>();
        for (const ArtworkFormat& f : builtInArtworkFormats())
            s->formats[f.id] = f;
        // The device's own description, where it has one, knows its formats best.
        if (const std::optional<QString> path = locateOnDevice(m_root, kSysInfoExtendedRelative))
            for (const ArtworkFormat& f : parseAlbumArtFormats(readSmallRegularFile(*path, kMaxSysInfoBytes)))
                s->formats[f.id] = f;
        if (const std::optional<QString> path =
                locateOnDevice(m_root, kArtworkFolderRelative + QStringLiteral("/ArtworkDB")))
            s->index = parseArtworkDB(readSmallRegularFile(*path, kMaxArtworkDBBytes));
        m_state = std::move(s);
        m_read.store(true, std::memory_order_release);
    });
    return *m_state;
}

const ArtworkImage* ArtworkDB::image(quint32 imageId) const
{
    const State& s = state();
    const auto it = s.index.images.find(imageId);
    return it == s.index.images.end() ? nullptr : &it->second;
}

std::optional<ArtworkFormat> ArtworkDB::format(quint32 formatId) const
{
    const State& s = state();
    const auto it = s.formats.find(formatId);
    if (it == s.formats.end())
        return std::nullopt;
    return it->second;
}

std::optional<CoverImage> ArtworkDB::cover(quint32 imageId) const
{
    const std::optional<StoredThumbnail> stored = storedCover(imageId);
    if (!stored)
        return std::nullopt;
    return decodeThumbnail(stored->thumb, stored->format, stored->pixels);
}

std::optional<StoredThumbnail> ArtworkDB::storedCover(quint32 imageId) const
{
    const ArtworkImage* record = image(imageId);
    if (!record)
        return std::nullopt;
    const State& s = state();

    // Largest picture first; a damaged, undecodable or oversized one gives way to the next.
    std::vector<const ArtworkThumbnail*> order;
    for (const ArtworkThumbnail& t : record->thumbnails)
        order.push_back(&t);
    std::stable_sort(order.begin(), order.end(), [](const ArtworkThumbnail* x, const ArtworkThumbnail* y) {
        return pictureArea(*x) > pictureArea(*y);
    });

    for (const ArtworkThumbnail* t : order) {
        const auto f = s.formats.find(t->formatId);
        if (f == s.formats.end() || f->second.pixels != ArtworkPixelFormat::Rgb565LittleEndian)
            continue;
        // Before anything is opened or read: an absurd format gives way to the next smaller one.
        if (!withinThumbnailLimits(*t, f->second))
            continue;
        const auto listed = s.index.fileImageSizes.find(t->formatId);
        if (listed != s.index.fileImageSizes.end() && listed->second != t->byteSize)
            continue;
        const std::optional<QString> name = ithmbName(t->fileName);
        if (!name)
            continue;
        const std::optional<QString> path = locateOnDevice(m_root, kArtworkFolderRelative + QLatin1Char('/') + *name);
        if (!path)
            continue;
        // Only a regular file is read: a FIFO in the artwork folder must not hold a copy for ever.
        RegularFile file;
        if (file.open(*path))
            continue;
        const qint64 end = static_cast<qint64>(t->offset) + static_cast<qint64>(t->byteSize);
        QByteArray pixels;
        if (t->byteSize == 0 || end > file.size() || file.readAt(t->offset, t->byteSize, pixels))
            continue;
        if (decodable(*t, f->second, pixels))
            return StoredThumbnail{*t, f->second, std::move(pixels)};
    }
    return std::nullopt;
}

std::optional<CoverImage> TrackCovers::cover(const Library& library, const TrackRecord& track, const QString& root)
{
    const std::optional<StoredThumbnail> stored = storedCover(library, track, root);
    if (!stored)
        return std::nullopt;
    return decodeThumbnail(stored->thumb, stored->format, stored->pixels);
}

std::optional<StoredThumbnail> TrackCovers::storedCover(const Library& library, const TrackRecord& track,
                                                        const QString& root)
{
    if (track.DetailIndex < 0 || static_cast<size_t>(track.DetailIndex) >= library.Details.size())
        return std::nullopt;
    const std::optional<quint32> id = library.Details[static_cast<size_t>(track.DetailIndex)].ArtworkId;
    if (!id || *id == 0 || root.isEmpty())
        return std::nullopt;
    const std::optional<QString> path = locateOnDevice(root, kArtworkFolderRelative + QStringLiteral("/ArtworkDB"));
    const QFileInfo info(path.value_or(QString()));
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (!m_artwork || m_artwork->root() != root || size != m_size || modified != m_modified) {
        m_artwork = std::make_unique<ArtworkDB>(root);
        m_size = size;
        m_modified = modified;
    }
    return m_artwork->storedCover(*id);
}

}  // namespace quillet
