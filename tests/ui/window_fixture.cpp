// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "window_fixture.h"

#include "ui/check_list.h"
#include "ui/desktop_notifier.h"
#include "ui/preview_window.h"

#include <QApplication>
#include <QDirIterator>
#include <QMediaPlayer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace quillet::test {

QByteArray wavBytes()
{
    // 0.25 s of a quiet 440 Hz tone: 8 kHz, mono, 16-bit PCM.
    constexpr quint32 rate = 8000;
    constexpr quint32 samples = rate / 4;
    QByteArray pcm;
    for (quint32 i = 0; i < samples; ++i) {
        const auto v = static_cast<qint16>(((i * 440 * 2 / rate) % 2) ? 2000 : -2000);
        pcm.append(static_cast<char>(v & 0xff)).append(static_cast<char>((v >> 8) & 0xff));
    }
    auto le32 = [](quint32 x) { return chunk::le32(x); };
    auto le16 = [](quint16 x) {
        QByteArray bytes;
        bytes.append(static_cast<char>(x & 0xff)).append(static_cast<char>(x >> 8));
        return bytes;
    };
    QByteArray wav = "RIFF" + le32(36 + static_cast<quint32>(pcm.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
                     + le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data"
                     + le32(static_cast<quint32>(pcm.size()));
    return wav + pcm;
}

std::vector<ITunesTrack> smallLibrary()
{
    auto track = [](QString title, QString artist, QString album, quint32 number, QString file,
                    QString kind = QStringLiteral("MPEG audio file")) {
        ITunesTrack t;
        t.title = title;
        t.artist = artist;
        t.album = album;
        t.trackNumber = number;
        t.location = musicLocation(1, file);
        t.kind = kind;
        t.media = (QStringLiteral("media of ") + title).toUtf8();
        t.fileSize = 1'500'000;  // what the database says; the summary counts it
        return t;
    };
    auto playable = [](ITunesTrack t) {
        t.media = wavBytes();
        return t;
    };
    return {
        playable(track(QStringLiteral("Morning"), QStringLiteral("Alpha Band"), QStringLiteral("First Light"), 1,
                       QStringLiteral("AAAA.wav"), QStringLiteral("WAV audio file"))),
        playable(track(QStringLiteral("Noon"), QStringLiteral("Alpha Band"), QStringLiteral("First Light"), 2,
                       QStringLiteral("AAAB.wav"), QStringLiteral("WAV audio file"))),
        track(QStringLiteral("Evening"), QStringLiteral("Alpha Band"), QStringLiteral("First Light"), 3,
              QStringLiteral("AAAC.mp3")),
        track(QStringLiteral("Only Song"), QStringLiteral("Beta"), QStringLiteral("Second"), 1,
              QStringLiteral("BBBA.mp3")),
        track(QStringLiteral("Film"), QStringLiteral("Beta"), QStringLiteral("Clips"), 1, QStringLiteral("BBBB.m4v"),
              QStringLiteral("MPEG-4 video file")),
    };
}

void WindowTest::SetUp()
{
    ASSERT_TRUE(m_ipod.isValid() && m_dest.isValid() && m_settings.isValid() && m_cache.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    m_oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
}

void WindowTest::TearDown()
{
    finish();
    qputenv("XDG_CACHE_HOME", m_oldCache);
}

void WindowTest::plugSmallIPod()
{
    ASSERT_TRUE(writeIPodFolder(ipodRoot(), smallLibrary()));
    volumes.add(ipodRoot(), QStringLiteral("TEST IPOD"));
}

Form1& WindowTest::start(const std::function<void(Form1&)>& beforeLoad)
{
    window = std::make_unique<Form1>(volumes, &prompter, &overwrite, QLocale::system(), &desktop);
    // Never the developer's file manager or desktop: folders opened are recorded, and
    // notifications go to no bus unless a test gives its own.
    window->notifier().setBusAddress(QString());
    if (beforeLoad)
        beforeLoad(*window);
    window->Form_Load();
    // The rescan and the first load follow the window's first paint.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->startUpLoadPending(); }, 60000));
    return *window;
}

void WindowTest::finish()
{
    if (window) {
        window->close();
        window.reset();
    }
}

WindowTest::Store::Store()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Quillet"), QStringLiteral("Quillet")))
{
    m_settings->beginGroup(QStringLiteral("Settings"));
}

QStringList WindowTest::rows(const QAbstractItemView* list)
{
    QStringList result;
    const QAbstractItemModel* model = list->model();
    for (int r = 0; r < model->rowCount(); ++r)
        result << model->index(r, 0).data().toString();
    return result;
}

void WindowTest::clickRow(QAbstractItemView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    const QRect rect = list->visualRect(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 4, rect.center().y()));
}

void WindowTest::clickCheck(QAbstractItemView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

bool WindowTest::waitForThePlayer(PreviewWindow& preview)
{
    return QTest::qWaitFor(
        [&] {
            const QMediaPlayer::MediaStatus status = preview.player().mediaStatus();
            return status != QMediaPlayer::NoMedia && status != QMediaPlayer::LoadingMedia;
        },
        60000);
}

bool WindowTest::ticked(const QAbstractItemView* list, int row)
{
    // The row's own tick, as the browser set it: a row drawn partly ticked (some of its songs)
    // may be ticked itself or not.
    const auto* model = dynamic_cast<const CheckListModel*>(list->model());
    return model ? model->tick(row) : list->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

QStringList WindowTest::filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

}  // namespace quillet::test
