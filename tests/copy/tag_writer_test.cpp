// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/tag_writer.h"

#include "library/library_tree.h"
#include "support/file_helpers.h"
#include "support/media_files.h"

#include <QProcess>
#include <QTemporaryDir>

#include <aifffile.h>
#include <fileref.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <popularimeterframe.h>
#include <tpropertymap.h>
#include <wavfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::readFile;
using test::writeFile;
using test::writeTone;

QString propertyOf(const QString& path, const char* key)
{
    TagLib::FileRef file(path.toUtf8().constData());
    if (file.isNull())
        return QStringLiteral("<unreadable>");
    const TagLib::PropertyMap properties = file.file()->properties();
    if (!properties.contains(key))
        return QStringLiteral("<absent>");
    return QString::fromStdString(properties[key].toString(" | ").to8Bit(true));
}

/// The decoded audio's MD5, so that a check of "the audio data stays as it is" does not depend
/// on where a format keeps its tags.
QByteArray audioDigest(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-i"), path, QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-f"),
                  QStringLiteral("md5"), QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return "<undecodable>";
    return ffmpeg.readAllStandardOutput().trimmed();
}

TagOutcome tagFile(const QString& path, const TagValues& values, bool* coverEmbedded = nullptr)
{
    const int fd = ::open(path.toUtf8().constData(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path.toStdString();
    ::lseek(fd, 0, SEEK_END);  // where a copy that has just written the file leaves its offset
    const TagOutcome outcome = writeTags(fd, path.section(u'.', -1), values, coverEmbedded);
    // The caller's descriptor stays usable: the copy run still links and closes it.
    EXPECT_EQ(::fcntl(fd, F_GETFD), FD_CLOEXEC);
    ::close(fd);
    return outcome;
}

TrackDetails fullDetails()
{
    TrackDetails d;
    d.Genre = QStringLiteral("Synth-pop");
    d.Composer = QStringLiteral("Benny Andersson");
    d.AlbumArtist = QStringLiteral("Various Artists");
    d.Year = 1976;
    d.DiscNumber = 1;
    d.DiscCount = 2;
    d.TrackCount = 12;
    d.Compilation = true;
    d.Rating = 4;
    d.PlayCount = 7;
    return d;
}

class TagWriterTest : public ::testing::TestWithParam<const char*> {
  protected:
    QString file() const { return m_dir.filePath(QStringLiteral("song.") + QString::fromLatin1(GetParam())); }
    QTemporaryDir m_dir;
};

TEST_P(TagWriterTest, TheLibraryWinsForItsFieldsAndEverythingElseStays)
{
    ASSERT_NO_FATAL_FAILURE(writeTone(file(), {QStringLiteral("title=Old title"), QStringLiteral("artist=Old artist"),
                                               QStringLiteral("genre=Old genre"), QStringLiteral("comment=keep me")}));
    const QByteArray audioBefore = audioDigest(file());
    const QString commentBefore = propertyOf(file(), "COMMENT");
    ASSERT_EQ(commentBefore, QStringLiteral("keep me"));
    const TrackDetails details = fullDetails();
    const TagValues values{
        QStringLiteral("Dancing Queen — ダンス"), QStringLiteral("ABBA"), QStringLiteral("Arrival"), 3, &details, {}};

    ASSERT_EQ(tagFile(file(), values), TagOutcome::Tagged);

    const struct {
        const char* key;
        const char* expected;
    } fields[] = {
        {"TITLE", "Dancing Queen — ダンス"},
        {"ARTIST", "ABBA"},
        {"ALBUM", "Arrival"},
        {"ALBUMARTIST", "Various Artists"},
        {"GENRE", "Synth-pop"},
        {"COMPOSER", "Benny Andersson"},
        {"DATE", "1976"},
        {"TRACKNUMBER", "3/12"},
        {"DISCNUMBER", "1/2"},
        {"COMPILATION", "1"},
    };
    for (const auto& f : fields)
        EXPECT_EQ(propertyOf(file(), f.key), QString::fromUtf8(f.expected)) << f.key;
    EXPECT_EQ(propertyOf(file(), "COMMENT"), commentBefore);
    EXPECT_EQ(audioDigest(file()), audioBefore);
}

TEST_P(TagWriterTest, NamesTheLibraryDoesNotHaveKeepTheFilesOwn)
{
    ASSERT_NO_FATAL_FAILURE(writeTone(file(), {QStringLiteral("title=Own title"), QStringLiteral("album=Own album")}));
    const TagValues values{kUnknown, QStringLiteral("ABBA"), kUnknown, 0, nullptr, {}};
    ASSERT_EQ(tagFile(file(), values), TagOutcome::Tagged);
    EXPECT_EQ(propertyOf(file(), "TITLE"), QStringLiteral("Own title"));
    EXPECT_EQ(propertyOf(file(), "ALBUM"), QStringLiteral("Own album"));
    EXPECT_EQ(propertyOf(file(), "ARTIST"), QStringLiteral("ABBA"));
}

INSTANTIATE_TEST_SUITE_P(Formats, TagWriterTest, ::testing::Values("mp3", "m4a", "wav", "aiff"),
                         [](const auto& param) { return std::string(param.param); });

TagLib::ID3v2::PopularimeterFrame* ourPopm(TagLib::ID3v2::Tag* tag)
{
    if (!tag)
        return nullptr;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("POPM")) {
        auto* popm = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(frame);
        if (popm && popm->email().isEmpty())
            return popm;
    }
    return nullptr;
}

TEST(TagWriter, RatingAndPlayCountGoWhereEachFormatKeepsThem)
{
    QTemporaryDir dir;
    const TrackDetails details = fullDetails();
    const TagValues values{QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), 1, &details, {}};
    for (const char* ext : {"mp3", "wav", "aiff", "m4a"}) {
        const QString path = dir.filePath(QStringLiteral("r.") + QLatin1String(ext));
        ASSERT_NO_FATAL_FAILURE(writeTone(path));
        ASSERT_EQ(tagFile(path, values), TagOutcome::Tagged) << ext;
        const QByteArray name = path.toUtf8();
        TagLib::ID3v2::PopularimeterFrame* popm = nullptr;
        if (QLatin1String(ext) == u"mp3") {
            TagLib::MPEG::File f(name.constData());
            popm = ourPopm(f.ID3v2Tag());
            ASSERT_NE(popm, nullptr);
            EXPECT_EQ(popm->rating(), 196);
            EXPECT_EQ(popm->counter(), 7u);
        } else if (QLatin1String(ext) == u"wav") {
            TagLib::RIFF::WAV::File f(name.constData());
            popm = ourPopm(f.ID3v2Tag());
            ASSERT_NE(popm, nullptr);
            EXPECT_EQ(popm->rating(), 196);
            EXPECT_EQ(popm->counter(), 7u);
        } else if (QLatin1String(ext) == u"aiff") {
            TagLib::RIFF::AIFF::File f(name.constData());
            popm = ourPopm(f.tag());
            ASSERT_NE(popm, nullptr);
            EXPECT_EQ(popm->rating(), 196);
            EXPECT_EQ(popm->counter(), 7u);
        } else {
            TagLib::MP4::File f(name.constData());
            ASSERT_TRUE(f.tag());
            EXPECT_EQ(f.tag()->item("----:com.apple.iTunes:RATING").toStringList().toString().to8Bit(), "80");
            EXPECT_EQ(f.tag()->item("----:com.apple.iTunes:PLAYCOUNT").toStringList().toString().to8Bit(), "7");
        }
    }
    const int stars[] = {0, 1, 2, 3, 4, 5, 9, -1};
    const int popm[] = {0, 1, 64, 128, 196, 255, 255, 0};
    for (size_t i = 0; i < std::size(stars); ++i)
        EXPECT_EQ(popmRatingOfStars(stars[i]), popm[i]) << stars[i];
}

TEST(TagWriter, FilesThatAreNotATaggableFormatAreLeftByteForByte)
{
    QTemporaryDir dir;
    const TrackDetails details = fullDetails();
    const TagValues values{QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), 1, &details, {}};
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"noise.mp3", QByteArray(4096, '\x5a')},
        {"short.m4a", QByteArray("\0\0\0\x08"
                                 "ftyp",
                                 8)},
        {"empty.wav", QByteArray()},
        {"tone.ogg", QByteArray("OggS\0\2", 6)},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFile(path, c.bytes);
        EXPECT_EQ(tagFile(path, values), TagOutcome::KeptOwnTags) << c.name;
        EXPECT_EQ(readFile(path), c.bytes) << c.name;
    }
}

TEST(TagWriter, ACoverIsEmbeddedOnlyWhereTheFileHasNone)
{
    QTemporaryDir dir;
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 not really a picture \xFF\xD9");
    for (const char* ext : {"mp3", "m4a"}) {
        const QString path = dir.filePath(QStringLiteral("c.") + QLatin1String(ext));
        ASSERT_NO_FATAL_FAILURE(writeTone(path));
        bool embedded = false;
        ASSERT_EQ(tagFile(path, {QStringLiteral("T"), {}, {}, 0, nullptr, jpeg}, &embedded), TagOutcome::Tagged);
        EXPECT_TRUE(embedded) << ext;
        // A second cover does not replace the one the file now holds, and is not counted.
        ASSERT_EQ(tagFile(path, {QStringLiteral("T"), {}, {}, 0, nullptr, QByteArray("\xFF\xD8 other")}, &embedded),
                  TagOutcome::Tagged);
        EXPECT_FALSE(embedded) << ext;
        const QByteArray name = path.toUtf8();
        if (QLatin1String(ext) == u"mp3") {
            TagLib::MPEG::File f(name.constData());
            const auto frames = f.ID3v2Tag()->frameList("APIC");
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames.front()->render().find(TagLib::ByteVector(jpeg.constData(), unsigned(jpeg.size()))) >= 0,
                      true);
        } else {
            TagLib::MP4::File f(name.constData());
            const auto covers = f.tag()->item("covr").toCoverArtList();
            ASSERT_EQ(covers.size(), 1u);
            EXPECT_EQ(covers.front().format(), TagLib::MP4::CoverArt::JPEG);
            EXPECT_EQ(QByteArray(covers.front().data().data(), int(covers.front().data().size())), jpeg);
        }
    }
}

}  // namespace
}  // namespace quillet
