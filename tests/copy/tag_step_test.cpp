// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The tag step of a copy must never hold the run up: a file that does not begin as its format
// does is left to itself without TagLib reading it, and TagLib works beside the run, which keeps
// handling input and honours a stop request in the middle of a tagging.

#include "copy/checked_tag_stream.h"
#include "copy/copy_run.h"
#include "copy/tag_step.h"
#include "copy/tag_worker.h"
#include "copy/tag_writer.h"
#include "library/library_tree.h"
#include "support/copy_run_rig.h"
#include "support/file_helpers.h"
#include "support/library_builder.h"
#include "support/media_files.h"
#include "support/scoped_fd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fileref.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <tpropertymap.h>
#include <unistd.h>

namespace quillet {
namespace {

using test::filesUnder;
using test::randomBytes;
using test::readFile;
using test::ScopedFd;
using test::writeFile;
using test::writeTone;

QString titleOf(const QString& path)
{
    TagLib::FileRef file(QFile::encodeName(path).constData());
    if (file.isNull())
        return QStringLiteral("<unreadable>");
    return QString::fromStdString(file.file()->properties()["TITLE"].toString(" | ").to8Bit(true));
}

/// The MP3 tone without the ID3v2 tag ffmpeg puts before its frames: it begins with a frame.
QByteArray withoutId3v2(const QByteArray& mp3)
{
    if (!mp3.startsWith("ID3") || mp3.size() < 10)
        return mp3;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i)  // a synchsafe integer: seven bits a byte
        size = (size << 7) | (static_cast<unsigned char>(mp3[i]) & 0x7F);
    return mp3.mid(10 + size);
}

TEST(TagWriter, AFileThatDoesNotBeginAsItsFormatKeepsItsBytes)
{
    QTemporaryDir dir;
    // Noise that begins neither as an ID3 tag nor as an MPEG frame.
    QByteArray noise = randomBytes(4096, 7);
    noise[0] = '\0';
    const struct Case {
        const char* ext;
        std::function<QByteArray(const QByteArray&)> change;  // from the tone as ffmpeg writes it
        TagOutcome outcome;
    } cases[] = {
        // The real files, as they begin: tagged (an MP3 may begin with its first frame).
        {"mp3", [](const QByteArray& tone) { return tone; }, TagOutcome::Tagged},
        {"mp3", [](const QByteArray& tone) { return withoutId3v2(tone); }, TagOutcome::Tagged},
        {"m4a", [](const QByteArray& tone) { return tone; }, TagOutcome::Tagged},
        // Noise before the tone, or the mark of the format changed: TagLib would find the audio
        // further on (after reading up to the whole file) and tag it where it stands.
        {"mp3", [&](const QByteArray& tone) { return noise + tone; }, TagOutcome::KeptOwnTags},
        {"mp3", [&](const QByteArray& tone) { return noise + withoutId3v2(tone); }, TagOutcome::KeptOwnTags},
        {"m4a", [](const QByteArray& tone) { return QByteArray(tone).replace(4, 4, "free"); }, TagOutcome::KeptOwnTags},
        {"wav", [](const QByteArray& tone) { return QByteArray(tone).replace(0, 4, "JUNK"); }, TagOutcome::KeptOwnTags},
        {"wav", [](const QByteArray& tone) { return QByteArray(tone).replace(8, 4, "AVI "); }, TagOutcome::KeptOwnTags},
        {"aiff", [](const QByteArray& tone) { return QByteArray(tone).replace(0, 4, "MROF"); },
         TagOutcome::KeptOwnTags},
        {"aiff", [](const QByteArray& tone) { return QByteArray(tone).replace(8, 4, "8SVX"); },
         TagOutcome::KeptOwnTags},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.ext << ")");
        const QString tonePath = dir.filePath(QStringLiteral("tone.") + QLatin1String(c.ext));
        if (!QFileInfo::exists(tonePath)) {
            ASSERT_NO_FATAL_FAILURE(writeTone(tonePath, {QStringLiteral("title=Own title")}));
        }
        const QString path = dir.filePath(QStringLiteral("case%1.").arg(i) + QLatin1String(c.ext));
        const QByteArray before = c.change(readFile(tonePath));
        writeFile(path, before);
        TagOutcome outcome = TagOutcome::SaveFailed;
        {
            ScopedFd fd(path);
            ASSERT_GE(fd.fd, 0);
            outcome = writeTags(fd.fd, QLatin1String(c.ext), {QStringLiteral("Library title"), {}, {}, 0, nullptr, {}});
        }
        EXPECT_EQ(outcome, c.outcome);
        if (c.outcome == TagOutcome::Tagged)
            EXPECT_EQ(titleOf(path), QStringLiteral("Library title"));
        else
            EXPECT_TRUE(readFile(path) == before) << "the file was changed";
    }
}

TEST(CheckedTagStream, GivenUpTheFileLooksEmptyAndTakesNoWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    const QByteArray bytes = randomBytes(3 << 20, 8);
    writeFile(path, bytes);
    ScopedFd fd(path);
    ASSERT_GE(fd.fd, 0);
    std::atomic<bool> stop{false};
    CheckedTagStream stream(fd.fd, {}, &stop);
    EXPECT_EQ(stream.readBlock(4).size(), 4u);
    EXPECT_EQ(stream.length(), bytes.size());
    EXPECT_EQ(stream.failure(), 0);

    stop = true;
    EXPECT_EQ(stream.length(), 0);
    stream.seek(0);
    EXPECT_TRUE(stream.readBlock(1024).isEmpty());
    stream.writeBlock("written");
    stream.insert("inserted", 0, 0);
    stream.removeBlock(0, 100);
    stream.truncate(10);
    EXPECT_EQ(stream.failure(), ECANCELED);
    EXPECT_TRUE(readFile(path) == bytes) << "nothing is written once the tagging is given up";
}

TEST(TagStep, TheTaggingWorksOnItsOwnCopyOfTheValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.mp3"));
    ASSERT_NO_FATAL_FAILURE(writeTone(path));
    // The library behind the values goes while the tagging runs (a load during the wait).
    auto details = std::make_unique<TrackDetails>();
    details->Genre = QStringLiteral("Synth-pop");
    TagValues values{
        QStringLiteral("Dancing Queen"), QStringLiteral("ABBA"), QStringLiteral("Arrival"), 1, details.get(), {}};
    int waits = 0;
    std::optional<TagOutcome> outcome;
    TagWorker worker;
    {
        ScopedFd fd(path);
        ASSERT_GE(fd.fd, 0);
        outcome = writeTagsWhileWaiting(worker, fd.fd, QStringLiteral("mp3"), values, [&] {
            if (++waits == 1) {
                details.reset();
                values.title = QStringLiteral("Changed");
            }
            return true;
        });
    }
    EXPECT_GE(waits, 1) << "the caller handles input while it waits";
    ASSERT_EQ(outcome, TagOutcome::Tagged);
    EXPECT_EQ(titleOf(path), QStringLiteral("Dancing Queen"));
    TagLib::FileRef file(QFile::encodeName(path).constData());
    EXPECT_EQ(file.file()->properties()["GENRE"].toString().to8Bit(true), "Synth-pop");
}

/// A copy run with "Write tags" of one track, Abba/Gold/Song, whose file the test writes.
class TaggedRunTest : public ::testing::Test, protected test::CopyRunRig {
  protected:
    QString source = root + QStringLiteral("/iPod_Control/Music/F00/SONG.mp3");
    bool copyingTheTrack = false;  // the walk has put up "Copying files... 1 of 1"

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dest) && QDir().mkpath(QFileInfo(source).path()));
        options.boxes = NamingBoxes{};
        options.writeTags = true;
        controls.lblMessage.onText = [this](const QString& text) {
            if (text.startsWith(QStringLiteral("Copying files")))
                copyingTheTrack = true;
        };
    }

    /// The track over the file written at `source`, ticked, and a run ready to start.
    void makeRun()
    {
        TrackRecord track = test::makeTrack(QStringLiteral("Song"), 1, 1, QFileInfo(source).size());
        track.Path = TrackPath(source);
        test::addTrack(library, QStringLiteral("Abba"), QStringLiteral("Gold"), track);
        showAndTickAll();
    }
};

/// Whether the two files hold the same bytes, read a piece at a time.
bool sameBytes(const QString& a, const QString& b)
{
    QFile one(a);
    QFile two(b);
    if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly) || one.size() != two.size())
        return false;
    while (!one.atEnd())
        if (one.read(1 << 20) != two.read(1 << 20))
            return false;
    return true;
}

TEST_F(TaggedRunTest, ThreeHundredMegabytesOfNoiseNamedMp3AreCopiedUntaggedWithoutAScan)
{
    // Noise, then nothing (a hole, read as zeros), and a real MP3 at the very end: TagLib would
    // look through all of it, find the MP3 and tag the file where it found it.
    const qint64 size = qint64(300) << 20;
    const QString tone = dir.filePath(QStringLiteral("tone.mp3"));
    ASSERT_NO_FATAL_FAILURE(writeTone(tone));
    const QByteArray end = readFile(tone);
    QByteArray noise = randomBytes(64 * 1024, 9);
    noise[0] = '\x5a';
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(noise), noise.size());
        ASSERT_TRUE(file.resize(size - end.size()));
        ASSERT_TRUE(file.seek(size - end.size()));
        ASSERT_EQ(file.write(end), end.size());
    }
    makeRun();
    run->cmdCopy_Click(options);

    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Copy completed!")});
    const CopyRunSummary& summary = run->lastRun();
    EXPECT_EQ(summary.end, CopyRunSummary::End::Completed);
    EXPECT_EQ(summary.copiedFiles, 1);
    EXPECT_EQ(summary.tagged, 0);
    EXPECT_EQ(summary.keptOwnTags, 1);
    EXPECT_TRUE(copyRunSummaryLine(summary).contains(QStringLiteral(", 1 files kept their own tags")))
        << copyRunSummaryLine(summary).toStdString();
    ASSERT_EQ(filesUnder(dest), QStringList{QStringLiteral("Song.mp3")});
    EXPECT_TRUE(sameBytes(dest + QStringLiteral("/Song.mp3"), source)) << "the copy is the iPod's file";
}

TEST_F(TaggedRunTest, AStopRequestDuringTheTagStepIsHonoured)
{
    // An ID3 tag and then nothing that is audio: TagLib reads on through the whole file for a
    // frame. Below the chunk size, so the walk's call before the track is the only one not made
    // by the tag step.
    const QByteArray id3Header("ID3\x04\x00\x00\x00\x00\x00\x00", 10);
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(id3Header), id3Header.size());
        ASSERT_TRUE(file.resize(16 << 20));
    }
    makeRun();
    enum class Stop { CancelButton, CloseBoxThenNo, CloseBoxThenYes };
    const struct Case {
        const char* name;
        Stop stop;
        CopyRunSummary::End end;
        QStringList texts;
        QStringList files;
    } cases[] = {
        {"the Cancel button", Stop::CancelButton, CopyRunSummary::End::Cancelled, {}, {}},
        {"the close box, and No",
         Stop::CloseBoxThenNo,
         CopyRunSummary::End::Completed,
         {QStringLiteral("Are you sure you want to quit?"), QStringLiteral("Copy completed!")},
         {QStringLiteral("Song.mp3")}},
        {"the close box, and Yes",
         Stop::CloseBoxThenYes,
         CopyRunSummary::End::Quit,
         {QStringLiteral("Are you sure you want to quit?")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dest).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dest));
        prompter.shown.clear();
        prompter.answers = {c.stop == Stop::CloseBoxThenYes ? MessageResult::Yes : MessageResult::No};
        copyingTheTrack = false;
        bool pressed = false;
        controls.eventPump.onProcessEvents = [&] {
            if (!copyingTheTrack || pressed)
                return;
            pressed = true;
            if (c.stop == Stop::CancelButton)
                run->cmdCopy_Click(options);  // the button reads "&Cancel": a stop request
            else
                run->requestStopFromClose();
        };
        run->cmdCopy_Click(options);

        EXPECT_TRUE(pressed) << "the window was not kept answering during the tag step";
        EXPECT_EQ(run->lastRun().end, c.end);
        EXPECT_EQ(prompter.texts(), c.texts);
        EXPECT_EQ(filesUnder(dest), c.files) << "never a half-tagged file under the name";
        EXPECT_FALSE(run->Copying);
    }
}

}  // namespace
}  // namespace quillet
