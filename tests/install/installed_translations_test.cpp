// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The installed copy's translations: `cmake --install` puts them under share/quillet/translations,
// and the installed program finds them from its own folder (no QUILLET_TRANSLATIONS, no path of
// the build machine) and speaks the language of the user's locale, English where it has none.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillet {
namespace {

struct Output {
    int status = -1;
    QString err;
};

Output runIn(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    Output out;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return out;
    }
    out.status = process.exitCode();
    out.err = QString::fromUtf8(process.readAllStandardError());
    return out;
}

TEST(InstalledTranslations, AreFoundFromTheProgramsFolderForTheUsersLocale)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString prefix = scratch.filePath(QStringLiteral("usr"));
    const Output install =
        runIn(QStringLiteral(QUILLET_CMAKE_COMMAND),
              {QStringLiteral("--install"), QStringLiteral(QUILLET_BINARY_DIR), QStringLiteral("--prefix"), prefix},
              QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(install.status, 0) << install.err.toStdString();
    for (const char* language : {"de", "fr", "es"})
        EXPECT_TRUE(
            QFileInfo(prefix
                      + QStringLiteral("/share/quillet/translations/quillet_%1.qm").arg(QString::fromLatin1(language)))
                .isFile())
            << language;

    // A folder whose track database is not one: the reader's error, as the command line says it.
    const QString ipod = scratch.filePath(QStringLiteral("ipod"));
    ASSERT_TRUE(QDir().mkpath(ipod + QStringLiteral("/iPod_Control/iTunes")));
    QFile database(ipod + QStringLiteral("/iPod_Control/iTunes/iTunesDB"));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    ASSERT_EQ(database.write(QByteArray(100, 'x')), 100);
    database.close();

    struct Case {
        const char* lang;
        const char* said;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "Fehler 13: Die Datenbank des iPods konnte nicht gelesen werden."},
        {"fr_FR.UTF-8", "Erreur 13 : La base de données de l’iPod n’a pas pu être lue."},
        {"en_US.UTF-8", "Error 13: The iPod's database could not be read."},
        {"C.UTF-8", "Error 13: The iPod's database could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QUILLET_TRANSLATIONS", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        const Output listed = runIn(prefix + QStringLiteral("/bin/quillet-cli"), {QStringLiteral("list"), ipod}, env);
        EXPECT_EQ(listed.status, 3);
        EXPECT_TRUE(listed.err.contains(QString::fromUtf8(c.said))) << listed.err.toStdString();
    }
}

}  // namespace
}  // namespace quillet
