// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// make_demo_ipod DIR: writes a small demo iPod into DIR (an iTunesDB written by libgpod) and a
// second one into DIR-sqlite (the SQLite pair of a 5th-generation nano), each with short real
// media files: generated tones as MP3, AAC and WAV, and one short MPEG-4 test-pattern video.
// Without ffmpeg every song is a WAV file and there is no video.
//
// The names show how the library is grouped and sorted: one artist and album in several letter
// cases, accented names, tracks without artist, album or title, an album shared by two artists,
// and track numbers 1, 2 and 10.
//
// A folder that is already up to date is left alone, so a second run costs nothing. A folder is
// built beside its final place and renamed into it when complete; an existing DIR is replaced
// only when it is an earlier demo iPod.

#include "support/gpod_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Bump whenever the demo's content changes, so that older demo folders are rebuilt.
constexpr int kDemoVersion = 1;
const QString kStampName = QStringLiteral(".quillet-demo");

enum class Format { Mp3, Aac, Wav, Video };

struct DemoTrack {
    const char* artist;
    const char* album;
    int number;
    const char* title;
    Format format;
    double frequency;  // of the tone; the video's sound too
};

// In the order they are written into the database: not sorted, so the program's sorting shows.
const DemoTrack kTracks[] = {
    {"Aurora Lane", "Northern Lights", 10, "Glacier Run", Format::Mp3, 523.25},
    {"Aurora Lane", "Northern Lights", 1, "Polar Dawn", Format::Mp3, 440.00},
    {"Aurora Lane", "Northern Lights", 2, "Snowfield", Format::Mp3, 493.88},
    {"AURORA LANE", "NORTHERN LIGHTS", 3, "Midnight Sun", Format::Mp3, 587.33},  // case variants
    {"aurora lane", "Summer Mixtape", 1, "Coastline", Format::Aac, 659.25},
    {"Élodie Martin", "Summer Mixtape", 2, "Café au lait", Format::Aac, 698.46},  // shared album
    {"Élodie Martin", "Summer Mixtape", 3, "Été indien", Format::Aac, 783.99},
    {"Élodie Martin", "Chansons", 1, "À bientôt", Format::Wav, 880.00},
    {"Eddie Vale", "Crossroads", 2, "Second Street", Format::Mp3, 329.63},
    {"Eddie Vale", "Crossroads", 1, "First Light", Format::Mp3, 293.66},
    {"Zoë Keys", "Ångström", 1, "Première", Format::Wav, 261.63},
    {"Zoë Keys", "Ångström", 10, "Dixième", Format::Wav, 277.18},
    {"Zoë Keys", "Ångström", 2, "Deuxième", Format::Wav, 311.13},
    {"", "", 0, "Found Sound", Format::Wav, 369.99},       // no artist, no album
    {"", "Field Recordings", 4, "", Format::Wav, 415.30},  // no title either
    {"Quillet Demo", "Test Patterns", 1, "Colour Bars", Format::Video, 1000.0},
};

constexpr int kAudioSeconds = 2;
constexpr int kVideoSeconds = 3;
constexpr int kSampleRate = 22050;

void say(const QString& text)
{
    std::fprintf(stderr, "make_demo_ipod: %s\n", text.toLocal8Bit().constData());
}

QString extension(Format format)
{
    switch (format) {
    case Format::Mp3:
        return QStringLiteral("mp3");
    case Format::Aac:
        return QStringLiteral("m4a");
    case Format::Wav:
        return QStringLiteral("wav");
    case Format::Video:
        return QStringLiteral("m4v");
    }
    return {};
}

QString kindText(Format format)
{
    switch (format) {
    case Format::Mp3:
        return QStringLiteral("MPEG audio file");
    case Format::Aac:
        return QStringLiteral("AAC audio file");
    case Format::Wav:
        return QStringLiteral("WAV audio file");
    case Format::Video:
        return QStringLiteral("MPEG-4 video file");
    }
    return {};
}

void putLe(QByteArray& bytes, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

/// A mono 16-bit PCM WAV file holding a sine tone that fades in and out (no clicks).
QByteArray wavTone(double frequency, int seconds)
{
    const int samples = kSampleRate * seconds;
    const auto dataBytes = static_cast<quint32>(samples * 2);
    QByteArray bytes("RIFF");
    putLe(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    putLe(bytes, 16, 4);
    putLe(bytes, 1, 2);  // PCM
    putLe(bytes, 1, 2);  // mono
    putLe(bytes, kSampleRate, 4);
    putLe(bytes, kSampleRate * 2, 4);
    putLe(bytes, 2, 2);
    putLe(bytes, 16, 2);
    bytes += "data";
    putLe(bytes, dataBytes, 4);
    const int fade = kSampleRate / 20;
    for (int i = 0; i < samples; ++i) {
        const double envelope =
            std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(samples - 1 - i) / fade});
        const double value = 0.3 * envelope * std::sin(2.0 * std::numbers::pi * frequency * i / kSampleRate);
        const auto sample = static_cast<qint16>(std::lround(value * 32767.0));
        putLe(bytes, static_cast<quint16>(sample), 2);
    }
    return bytes;
}

QStringList ffmpegArguments(Format format, double frequency, const QString& output)
{
    const QString tone = QStringLiteral("sine=frequency=%1:duration=%2:sample_rate=44100")
                             .arg(frequency)
                             .arg(format == Format::Video ? kVideoSeconds : kAudioSeconds);
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"), QStringLiteral("-y")};
    switch (format) {
    case Format::Mp3:
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << tone
             << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
             << QStringLiteral("96k") << QStringLiteral("-f") << QStringLiteral("mp3");
        break;
    case Format::Aac:
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << tone
             << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("96k")
             << QStringLiteral("-f") << QStringLiteral("ipod");
        break;
    case Format::Video:
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("testsrc=duration=%1:size=320x240:rate=25").arg(kVideoSeconds) << QStringLiteral("-f")
             << QStringLiteral("lavfi") << QStringLiteral("-i") << tone << QStringLiteral("-c:v")
             << QStringLiteral("mpeg4") << QStringLiteral("-q:v") << QStringLiteral("5") << QStringLiteral("-c:a")
             << QStringLiteral("aac") << QStringLiteral("-shortest") << QStringLiteral("-f") << QStringLiteral("mp4");
        break;
    case Format::Wav:
        break;
    }
    args << output;
    return args;
}

/// The stamp that marks a finished demo folder: what it was built from.
QByteArray stampText(bool encoded)
{
    return QStringLiteral("quillet demo iPod %1 %2\n")
        .arg(kDemoVersion)
        .arg(encoded ? QStringLiteral("encoded") : QStringLiteral("wav-only"))
        .toUtf8();
}

QByteArray readStamp(const QString& dir)
{
    QFile f(dir + QLatin1Char('/') + kStampName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

/// Writes the media files under `root` and returns the tracks to hand to libgpod, or an error.
QString writeMedia(const QString& root, bool encode, std::vector<quillet::test::GpodTrack>& tracks)
{
    struct Pending {
        quillet::test::GpodTrack track;
        QString file;
        std::unique_ptr<QProcess> encoder;
    };
    std::vector<Pending> pending;
    int index = 0;
    for (const DemoTrack& demo : kTracks) {
        Format format = demo.format;
        if (!encode && format == Format::Video)
            continue;
        if (!encode)
            format = Format::Wav;
        const int folder = index % 4;
        const QString name = QStringLiteral("QDM%1.%2").arg(index, 2, 10, QLatin1Char('0')).arg(extension(format));
        const QString folderName = QStringLiteral("F%1").arg(folder, 2, 10, QLatin1Char('0'));
        ++index;
        const QString dir = root + QStringLiteral("/iPod_Control/Music/") + folderName;
        if (!QDir().mkpath(dir))
            return QStringLiteral("cannot create %1").arg(dir);

        Pending p;
        p.file = dir + QLatin1Char('/') + name;
        p.track.artist = QString::fromUtf8(demo.artist);
        p.track.album = QString::fromUtf8(demo.album);
        p.track.title = QString::fromUtf8(demo.title);
        p.track.trackNumber = demo.number;
        p.track.filetype = kindText(format);
        p.track.mediaType = format == Format::Video ? 2u : 1u;
        p.track.ipodPath = QStringLiteral(":iPod_Control:Music:%1:%2").arg(folderName, name);
        if (format == Format::Wav) {
            if (!writeWhole(p.file, wavTone(demo.frequency, kAudioSeconds)))
                return QStringLiteral("cannot write %1").arg(p.file);
        } else {
            // The encoders run side by side; each file is a second or two of work.
            p.encoder = std::make_unique<QProcess>();
            p.encoder->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.encoder->setStandardOutputFile(QProcess::nullDevice());
            p.encoder->start(QStringLiteral("ffmpeg"), ffmpegArguments(format, demo.frequency, p.file));
        }
        pending.push_back(std::move(p));
    }

    QString failure;
    for (Pending& p : pending) {
        if (p.encoder) {
            const bool finished = p.encoder->waitForFinished(120000);
            if (!finished || p.encoder->exitStatus() != QProcess::NormalExit || p.encoder->exitCode() != 0) {
                if (failure.isEmpty())
                    failure = QStringLiteral("ffmpeg could not write %1").arg(p.file);
                p.encoder->kill();
                p.encoder->waitForFinished();
            }
        }
        if (!failure.isEmpty())
            continue;
        const qint64 size = QFileInfo(p.file).size();
        if (size <= 0 || size > 0xFFFFFFFFLL) {
            failure = QStringLiteral("%1 was not written").arg(p.file);
            continue;
        }
        p.track.size = static_cast<quint32>(size);
        tracks.push_back(p.track);
    }
    return failure;
}

/// Builds one demo folder at `target` unless it is up to date. Returns an error text or "".
QString makeDemo(const QString& target, quillet::test::GpodFormat format, bool encode)
{
    const QByteArray stamp = stampText(encode);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists()) {
        const QByteArray existing = readStamp(target);
        if (existing == stamp) {
            say(QStringLiteral("%1 is up to date").arg(target));
            return {};
        }
        // Only an earlier demo (or an empty folder) is ours to replace.
        if (existing.isEmpty()
            && !(targetInfo.isDir() && QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)))
            return QStringLiteral("%1 exists and is not a demo iPod; not touching it").arg(target);
    }

    const QString scratch = QStringLiteral("%1.partial-%2").arg(target).arg(QCoreApplication::applicationPid());
    QDir(scratch).removeRecursively();
    if (!QDir().mkpath(scratch))
        return QStringLiteral("cannot create %1").arg(scratch);

    std::vector<quillet::test::GpodTrack> tracks;
    QString failure = writeMedia(scratch, encode, tracks);
    if (failure.isEmpty())
        failure = quillet::test::writeGpodLibrary(scratch, format, tracks);
    if (failure.isEmpty() && !writeWhole(scratch + QLatin1Char('/') + kStampName, stamp))
        failure = QStringLiteral("cannot write the stamp in %1").arg(scratch);
    if (failure.isEmpty() && targetInfo.exists() && !QDir(target).removeRecursively())
        failure = QStringLiteral("cannot remove the old %1").arg(target);
    if (failure.isEmpty() && !QDir().rename(scratch, target))
        failure = QStringLiteral("cannot move %1 to %2").arg(scratch, target);
    if (!failure.isEmpty()) {
        QDir(scratch).removeRecursively();
        return failure;
    }
    say(QStringLiteral("wrote %1 (%2 tracks)").arg(target).arg(tracks.size()));
    return {};
}

bool ffmpegWorks()
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        return false;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return false;
    const QByteArray encoders = probe.readAll();
    return encoders.contains(" libmp3lame ") && encoders.contains(" aac ") && encoders.contains(" mpeg4 ");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fputs("usage: make_demo_ipod DIR\n"
                   "  writes a demo iPod with an iTunesDB into DIR and one with the SQLite\n"
                   "  library of a 5th-generation nano into DIR-sqlite\n",
                   stderr);
        return 2;
    }
    if (!quillet::test::gpodAvailable()) {
        say(QStringLiteral("built without libgpod; cannot write the databases"));
        return 1;
    }
    QString dir = QDir::cleanPath(QFileInfo(args.at(1)).absoluteFilePath());
    const bool encode = ffmpegWorks();
    if (!encode)
        say(QStringLiteral("ffmpeg with mp3, aac and mpeg4 encoders not found: WAV files only, no video"));

    int status = 0;
    const struct {
        QString target;
        quillet::test::GpodFormat format;
    } demos[] = {
        {dir, quillet::test::GpodFormat::ITunesDB},
        {dir + QStringLiteral("-sqlite"), quillet::test::GpodFormat::NanoSQLite},
    };
    for (const auto& demo : demos) {
        const QString failure = makeDemo(demo.target, demo.format, encode);
        if (!failure.isEmpty()) {
            say(failure);
            status = 1;
            continue;
        }
        std::printf("%s\n", demo.target.toLocal8Bit().constData());
    }
    return status;
}
