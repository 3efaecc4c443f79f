// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// Which iPod the window chooses at start among several: the one named on the command line
// (`quillet ROOT`), else the one chosen last, known by its identity, else the first listed.

#include "window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

namespace quillet::test {
namespace {

class StartChoiceTest : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(m_second.isValid());
        plugSmallIPod();
        ASSERT_TRUE(writeSysInfo(ipodRoot(), "000A2700000000A1"));
        std::vector<ITunesTrack> tracks = smallLibrary();
        tracks.resize(1);  // "Morning" alone
        ASSERT_TRUE(writeIPodFolder(second(), tracks));
        ASSERT_TRUE(writeSysInfo(second(), "000A2700000000B2"));
        volumes.add(second(), QStringLiteral("SECOND"));
    }

    static bool writeSysInfo(const QString& root, const QByteArray& guid)
    {
        QDir().mkpath(root + QStringLiteral("/iPod_Control/Device"));
        QFile file(root + QStringLiteral("/iPod_Control/Device/SysInfo"));
        return file.open(QIODevice::WriteOnly) && file.write("FirewireGuid: 0x" + guid + "\n") > 0;
    }

    Form1& startWith(const QString& root = QString())
    {
        return start([&root](Form1& w) { w.setStartUpRoot(root); });
    }

    QString second() const { return m_second.path(); }

  private:
    QTemporaryDir m_second;
};

TEST_F(StartChoiceTest, TheRootNamedOnTheCommandLineIsChosen)
{
    {
        // A root that no listed iPod has leaves the usual choice: the first.
        Form1& w = startWith(destination());
        EXPECT_EQ(w.loadedRoot(), ipodRoot());
        finish();
    }
    {
        Form1& w = startWith(second());
        EXPECT_EQ(w.loadedRoot(), second());
        EXPECT_EQ(w.Combo1->currentIndex(), 1);
        EXPECT_EQ(rows(w.lstSongs).size(), 2) << "the All row and Morning";
        finish();
    }
    // Named by the user, it is the iPod chosen last.
    Form1& w = startWith();
    EXPECT_EQ(w.loadedRoot(), second());
}

TEST_F(StartChoiceTest, TheIPodChosenLastIsChosenAgainWhenItIsThere)
{
    {
        Form1& w = startWith();
        ASSERT_EQ(w.loadedRoot(), ipodRoot()) << "nothing remembered yet: the first";
        w.Combo1->setCurrentIndex(1);
        emit w.Combo1->activated(1);  // the user chooses the second iPod
        ASSERT_EQ(w.loadedRoot(), second());
        finish();
    }
    EXPECT_EQ(store().value(QStringLiteral("LastIPod")).toString(), QStringLiteral("guid:000A2700000000B2"));

    // The same iPod mounted elsewhere is known by its identity, not by its folder.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().rename(second(), elsewhere.path() + QStringLiteral("/IPOD")));
    volumes.remove(second());
    volumes.add(elsewhere.path() + QStringLiteral("/IPOD"), QStringLiteral("SECOND"));
    {
        Form1& w = startWith();
        EXPECT_EQ(w.loadedRoot(), elsewhere.path() + QStringLiteral("/IPOD"));
        finish();
    }

    // Not plugged in: the first listed, taken without being chosen, so the one chosen last
    // stays remembered for the next start.
    const Volume away = volumes.list.back();
    volumes.remove(away.root);
    {
        Form1& w = startWith();
        EXPECT_EQ(w.loadedRoot(), ipodRoot());
        finish();
    }
    EXPECT_EQ(store().value(QStringLiteral("LastIPod")).toString(), QStringLiteral("guid:000A2700000000B2"));
    volumes.list.push_back(away);
    Form1& w = startWith();
    EXPECT_EQ(w.loadedRoot(), away.root);
}

}  // namespace
}  // namespace quillet::test
