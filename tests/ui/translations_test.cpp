// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The window in other languages: each language's translation, loaded as the program loads it,
// gives the window's captions (buttons, labels, tabs, menus, the song list's columns) and its
// messages in that language, while the type filter still knows its tabs. And the translation
// files themselves: every text of the code is in each of them, translated, with its
// placeholders and its accelerator.

#include "program_translations.h"
#include "support/qt_printers.h"
#include "window_fixture.h"

#include "device/ipod_chooser.h"
#include "ui/window_menu_bar.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace quillet::test {
namespace {

const char* const kLanguages[] = {"de", "fr", "es"};

QString tsPath(const QString& language)
{
    return QStringLiteral(QUILLET_SOURCE_DIR "/translations/quillet_%1.ts").arg(language);
}

// ---------------------------------------------------------------------------------------------
// The translation files

/// One message of a .ts file: where it belongs, its English text, and what a translator wrote.
struct TsMessage {
    QString context;
    QString source;
    bool numerus = false;
    QString type;              // the translation's type attribute: "unfinished", "vanished"...
    QStringList translations;  // one, or the plural forms
    auto key() const { return std::tie(context, source, numerus); }
    bool operator<(const TsMessage& other) const { return key() < other.key(); }
};

/// The text of an element that may hold <byte value="xd"/> for characters XML cannot carry.
QString readTsText(QXmlStreamReader& xml)
{
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == u"byte")
            text += QChar(xml.attributes().value(QStringLiteral("value")).mid(1).toUInt(nullptr, 16));
        else if (xml.isEndElement() && xml.name() != u"byte")
            break;
    }
    return text;
}

std::vector<TsMessage> readTs(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<TsMessage> messages;
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            messages.push_back({context, {}, xml.attributes().value(QStringLiteral("numerus")) == u"yes", {}, {}});
        } else if (xml.name() == u"source") {
            messages.back().source = readTsText(xml);
        } else if (xml.name() == u"translation") {
            messages.back().type = xml.attributes().value(QStringLiteral("type")).toString();
            if (!messages.back().numerus)
                messages.back().translations << readTsText(xml);
        } else if (xml.name() == u"numerusform") {
            messages.back().translations << readTsText(xml);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

/// The texts of the code, as lupdate finds them now.
std::vector<TsMessage> codeMessages(const QString& scratch)
{
    const QString out = scratch + QStringLiteral("/code.ts");
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(QUILLET_SOURCE_DIR));
    lupdate.start(QStringLiteral(QUILLET_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("src"), QStringLiteral("app"), QStringLiteral("-ts"), out});
    EXPECT_TRUE(lupdate.waitForFinished(120000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    return readTs(out);
}

std::set<TsMessage> keysOf(const std::vector<TsMessage>& messages)
{
    std::set<TsMessage> keys;
    for (const TsMessage& m : messages)
        keys.insert({m.context, m.source, m.numerus, {}, {}});
    return keys;
}

QString describe(const TsMessage& m)
{
    return m.context + QStringLiteral(": \"") + m.source + QLatin1Char('"');
}

/// The placeholders of a text: %1 ... %99 and %n, each once however often it is used.
QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d{1,2}|n)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : marker.globalMatch(text))
        found << match.captured(0);
    return found;
}

/// How many accelerator marks a text has: an & before a letter, not "&&" nor an HTML entity.
int accelerators(const QString& text)
{
    static const QRegularExpression entity(QStringLiteral("&[a-zA-Z]+;"));
    QString plain = text;
    plain.remove(entity).remove(QStringLiteral("&&"));
    int count = 0;
    for (qsizetype i = 0; i + 1 < plain.size(); ++i)
        if (plain.at(i) == QLatin1Char('&') && plain.at(i + 1).isLetter())
            ++count;
    return count;
}

TEST(TranslationFiles, EachHoldsExactlyTheTextsOfTheCode)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::set<TsMessage> code = keysOf(codeMessages(scratch.path()));
    ASSERT_GT(code.size(), 100u);  // lupdate read the sources
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const std::set<TsMessage> file = keysOf(readTs(tsPath(QString::fromLatin1(language))));
        QStringList notInFile, notInCode;
        for (const TsMessage& m : code)
            if (!file.count(m))
                notInFile << describe(m);
        for (const TsMessage& m : file)
            if (!code.count(m))
                notInCode << describe(m);
        EXPECT_TRUE(notInFile.isEmpty()) << "texts of the code not in the file (run lupdate):\n"
                                         << notInFile.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(notInCode.isEmpty()) << "texts of the file the code no longer has:\n"
                                         << notInCode.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(TranslationFiles, EveryTextIsTranslatedWithItsPlaceholdersAndAccelerator)
{
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const std::vector<TsMessage> messages = readTs(tsPath(QString::fromLatin1(language)));
        ASSERT_FALSE(messages.empty());
        for (const TsMessage& m : messages) {
            SCOPED_TRACE(describe(m).toStdString());
            EXPECT_TRUE(m.type.isEmpty()) << "translation marked " << m.type.toStdString();
            // German, French and Spanish have two plural forms (one, other).
            ASSERT_EQ(m.translations.size(), m.numerus ? 2 : 1);
            for (const QString& t : m.translations) {
                EXPECT_FALSE(t.trimmed().isEmpty());
                EXPECT_EQ(placeholders(t), placeholders(m.source)) << t.toStdString();
                EXPECT_EQ(accelerators(t), accelerators(m.source)) << t.toStdString();
                EXPECT_EQ(t.count(QChar(u'\r')), m.source.count(QChar(u'\r'))) << t.toStdString();
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The window in each language

struct LanguageCase {
    const char* language;
    // The window's captions.
    const char* copyButton;
    const char* searchButton;
    const char* clearButton;
    const char* ejectButton;
    const char* chooserLabel;
    const char* sortFrame;
    const char* fileNameFrame;
    const char* destinationFrame;
    const char* genreBox;
    QStringList tabs;
    QStringList menus;
    QStringList fileItems;
    QStringList songColumns;
    // Messages.
    const char* noIPod;
    const char* noDestination;
    const char* allArtists;  // the artist list's All row over the small iPod
    const char* qtCancel;    // Qt's own text for a standard button
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.language;
}

class WindowInLanguage : public WindowTest, public ::testing::WithParamInterface<LanguageCase> {};

QStringList menuTitles(const QList<QAction*>& actions)
{
    QStringList titles;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            titles << action->text();
    return titles;
}

QStringList tabTexts(const QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

QStringList headerTexts(const QTreeView* view)
{
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int i = 0; i < model->columnCount(); ++i)
        texts << model->headerData(i, Qt::Horizontal).toString();
    return texts;
}

TEST_P(WindowInLanguage, ShowsItsCaptionsAndMessagesInTheLanguage)
{
    const LanguageCase& c = GetParam();
    const ProgramTranslations translations{QLocale(QString::fromLatin1(c.language))};
    ASSERT_TRUE(translations.programTranslated())
        << "no quillet_" << c.language << ".qm in " << translationsFolder().toStdString();
    EXPECT_TRUE(translations.qtTranslated());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.qtCancel));

    // No iPod yet: the status line says so.
    Form1& w = start();
    EXPECT_EQ(w.lblMessage->text(), QString::fromUtf8(c.noIPod));
    EXPECT_EQ(w.cmdCopy->text(), QString::fromUtf8(c.copyButton));
    EXPECT_EQ(w.cmdSearch->text(), QString::fromUtf8(c.searchButton));
    EXPECT_EQ(w.cmdClear->text(), QString::fromUtf8(c.clearButton));
    EXPECT_EQ(w.cmdEject->text(), QString::fromUtf8(c.ejectButton));
    EXPECT_EQ(w.Label3->text(), QString::fromUtf8(c.chooserLabel));
    EXPECT_EQ(w.frmDP->title(), QString::fromUtf8(c.sortFrame));
    EXPECT_EQ(w.frmTN->title(), QString::fromUtf8(c.fileNameFrame));
    EXPECT_EQ(w.frmDestination->title(), QString::fromUtf8(c.destinationFrame));
    EXPECT_EQ(w.chkGenre->text(), QString::fromUtf8(c.genreBox));
    EXPECT_EQ(tabTexts(w.tbsFilter), c.tabs);
    EXPECT_EQ(menuTitles(w.menus().bar->actions()), c.menus);
    EXPECT_EQ(menuTitles(w.menus().mnuFile->actions()), c.fileItems);
    EXPECT_EQ(headerTexts(w.lstSongs), c.songColumns);
    finish();

    // With an iPod: the lists' All rows, and the type filter still knows its tabs by their
    // English captions behind the translated ones.
    plugSmallIPod();
    Form1& loaded = start();
    ASSERT_FALSE(rows(loaded.lstArtists).isEmpty());
    EXPECT_EQ(rows(loaded.lstArtists).first(), QString::fromUtf8(c.allArtists));
    loaded.tbsFilter->setCurrentIndex(2);  // Video
    EXPECT_EQ(rows(loaded.lstArtists).mid(1), QStringList{"Beta"});

    // A message box's text.
    loaded.tbsFilter->setCurrentIndex(0);
    clickCheck(loaded.lstArtists, 1);
    prompter.shown.clear();
    loaded.txtDestination->clear();
    QTest::mouseClick(loaded.cmdCopy, Qt::LeftButton);
    ASSERT_EQ(prompter.texts(), QStringList{QString::fromUtf8(c.noDestination)});
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WindowInLanguage,
    ::testing::Values(
        LanguageCase{"de",
                     "Ins &Ziel kopieren",
                     "&Suchen",
                     "&Leeren",
                     "Aus&werfen",
                     "iPod wählen:",
                     "In Ordner sortieren:",
                     "Im Dateinamen:",
                     "Ziel:",
                     "Genre",
                     {"Alle Dateien", "Audio", "Video"},
                     {"&Datei", "&Bearbeiten", "&Ansicht", "&Hilfe"},
                     {"Ins &Ziel kopieren", "Ziel&ordner öffnen", "iPod aus&werfen", "&Beenden"},
                     {"Titel", "Nr.", "Dauer", "Größe"},
                     "Kein kompatibler iPod erkannt.",
                     "Bitte geben Sie einen Zielpfad an.",
                     "Alle (2 Interpreten)",
                     "Abbrechen"},
        LanguageCase{"fr",
                     "&Copier à destination",
                     "&Rechercher",
                     "&Effacer",
                     "É&jecter",
                     "Choisir l’iPod :",
                     "Ranger par dossiers :",
                     "Inclure dans le nom :",
                     "Destination :",
                     "Genre",
                     {"Tous les fichiers", "Audio", "Vidéo"},
                     {"&Fichier", "É&dition", "&Affichage", "A&ide"},
                     {"&Copier à destination", "&Ouvrir le dossier de destination", "É&jecter l’iPod", "&Quitter"},
                     {"Titre", "N°", "Durée", "Taille"},
                     "Aucun iPod compatible détecté.",
                     "Veuillez indiquer un chemin de destination.",
                     "Tous (2 artistes)",
                     "Annuler"},
        LanguageCase{"es",
                     "&Copiar al destino",
                     "&Buscar",
                     "&Limpiar",
                     "E&xpulsar",
                     "Elija un iPod:",
                     "Ordenar en carpetas:",
                     "Incluir en el nombre:",
                     "Destino:",
                     "Género",
                     {"Todos los archivos", "Audio", "Vídeo"},
                     {"&Archivo", "&Editar", "&Ver", "A&yuda"},
                     {"&Copiar al destino", "&Abrir la carpeta de destino", "E&xpulsar el iPod", "&Salir"},
                     {"Título", "N.º", "Duración", "Tamaño"},
                     "No se ha detectado ningún iPod compatible.",
                     "Indique una ruta de destino.",
                     "Todos (2 artistas)",
                     "Cancelar"}),
    [](const ::testing::TestParamInfo<LanguageCase>& param) { return std::string(param.param.language); });

// Every caption of the window fits its control in every language (the window's layout is fixed
// in its design's sizes): no button, box or label shows a text cut short, and no two of the
// menus and buttons share an accelerator.
class CaptionsInLanguage : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CaptionsInLanguage, FitTheirControls)
{
    const QString language = QString::fromLatin1(GetParam());
    std::optional<ProgramTranslations> translations;
    if (language != QLatin1String("en")) {
        translations.emplace(QLocale(language));
        ASSERT_TRUE(translations->programTranslated());
    }
    plugSmallIPod();
    Form1& w = start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 60000));
    QStringList cut;
    for (QWidget* control : w.findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        QString text;
        int needed = 0;
        const auto textWidth = [&] {
            return control->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
        };
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            text = box->text();
            needed = box->sizeHint().width();  // the box and its text
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            text = button->text();
            needed = textWidth();
        } else if (auto* label = qobject_cast<QLabel*>(control); label && !label->wordWrap()) {
            text = label->text();
            needed = textWidth();
        }
        // The status line and the song's full name are the program's own running texts.
        if (text.isEmpty() || control == w.lblMessage || control == w.lblFullName)
            continue;
        if (needed > control->width())
            cut << QStringLiteral("%1 \"%2\": needs %3, has %4")
                       .arg(control->objectName(), text)
                       .arg(needed)
                       .arg(control->width());
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();

    // Alt and a letter reaches one thing only: the menus and the window's buttons each have
    // their own.
    std::map<QChar, QStringList> keys;
    const auto note = [&](const QString& text) {
        const qsizetype at = QString(text).remove(QStringLiteral("&&")).indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < text.size())
            keys[QString(text).remove(QStringLiteral("&&")).at(at + 1).toLower()] << text;
    };
    for (const QAction* menu : w.menus().bar->actions())
        note(menu->text());
    for (const QPushButton* button : w.findChildren<QPushButton*>())
        if (button->isVisible())
            note(button->text());
    for (const auto& [key, texts] : keys)
        EXPECT_EQ(texts.size(), 1) << "Alt+" << QString(key).toStdString() << ": "
                                   << texts.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionsInLanguage, ::testing::Values("en", "de", "fr", "es"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// English stays English: no file for it, so nothing is installed and no complaint is made.
TEST(ProgramTranslations, EnglishAndUnknownLanguagesStayEnglish)
{
    for (const char* name : {"en_US", "en_GB", "sw_KE"}) {
        SCOPED_TRACE(name);
        const ProgramTranslations translations{QLocale(QString::fromLatin1(name))};
        EXPECT_FALSE(translations.programTranslated());
        EXPECT_FALSE(translations.qtTranslated());
        EXPECT_EQ(QCoreApplication::translate("IPodChooser", "No compatible iPod detected."),
                  QStringLiteral("No compatible iPod detected."));
    }
}

}  // namespace
}  // namespace quillet::test
