<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutBox</name>
    <message>
        <source>Copies music and video off an iPod onto this computer, without ever writing to the iPod.</source>
        <translation>Kopiert Musik und Videos von einem iPod auf diesen Computer, ohne jemals auf den iPod zu schreiben.</translation>
    </message>
    <message>
        <source>Quillet is free software: you can redistribute it and modify it under the terms of the GNU General Public License, version 3 or (at your option) any later version (GPL-3.0-or-later).</source>
        <translation>Quillet ist freie Software: Sie können es unter den Bedingungen der GNU General Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren Version (GPL-3.0-or-later), weitergeben und verändern.</translation>
    </message>
    <message>
        <source>It comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law.</source>
        <translation>Es wird OHNE JEDE GEWÄHRLEISTUNG bereitgestellt, soweit das Gesetz es zulässt.</translation>
    </message>
    <message>
        <source>Built on:</source>
        <translation>Erstellt mit:</translation>
    </message>
    <message>
        <source>About Quillet</source>
        <translation>Über Quillet</translation>
    </message>
</context>
<context>
    <name>Browser</name>
    <message>
        <source>All (1 Artist)</source>
        <translation>Alle (1 Interpret)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Artists)</source>
        <translation>
            <numerusform>Alle (%n Interpret)</numerusform>
            <numerusform>Alle (%n Interpreten)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Album)</source>
        <translation>Alle (1 Album)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Albums)</source>
        <translation>
            <numerusform>Alle (%n Album)</numerusform>
            <numerusform>Alle (%n Alben)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Item)</source>
        <translation>Alle (1 Titel)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Items)</source>
        <translation>
            <numerusform>Alle (%n Titel)</numerusform>
            <numerusform>Alle (%n Titel)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Song)</source>
        <translation>Alle (1 Lied)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Songs)</source>
        <translation>
            <numerusform>Alle (%n Lied)</numerusform>
            <numerusform>Alle (%n Lieder)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Video)</source>
        <translation>Alle (1 Video)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Videos)</source>
        <translation>
            <numerusform>Alle (%n Video)</numerusform>
            <numerusform>Alle (%n Videos)</numerusform>
        </translation>
    </message>
    <message>
        <source>No music found.</source>
        <translation>Keine Musik gefunden.</translation>
    </message>
    <message>
        <source>Building lists...</source>
        <translation>Listen werden erstellt...</translation>
    </message>
    <message>
        <source>Selected: %1 of %2</source>
        <translation>Ausgewählt: %1 von %2</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
</context>
<context>
    <name>CopyProgress</name>
    <message>
        <source>%1 of %2, %3/s, %4 left</source>
        <translation>%1 von %2, %3/s, noch %4</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
</context>
<context>
    <name>CopyRun</name>
    <message>
        <source>Copying files... %1 of %2</source>
        <translation>Dateien werden kopiert... %1 von %2</translation>
    </message>
    <message>
        <source>%1 on the iPod</source>
        <translation>%1 auf dem iPod</translation>
    </message>
    <message>
        <source>%1 at the destination</source>
        <translation>%1 am Ziel</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n files (%1), skipped %2 existing, %3 failed</source>
        <translation>
            <numerusform>%n Datei kopiert (%1), %2 vorhandene übersprungen, %3 fehlgeschlagen</numerusform>
            <numerusform>%n Dateien kopiert (%1), %2 vorhandene übersprungen, %3 fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>, %1 not copied</source>
        <translation>, %1 nicht kopiert</translation>
    </message>
    <message numerus="yes">
        <source>, %n playlists</source>
        <translation>
            <numerusform>, %n Wiedergabeliste</numerusform>
            <numerusform>, %n Wiedergabelisten</numerusform>
        </translation>
    </message>
    <message>
        <source>, %1 tagged</source>
        <translation>, %1 mit Tags versehen</translation>
    </message>
    <message numerus="yes">
        <source>, %n covers</source>
        <translation>
            <numerusform>, %n Cover</numerusform>
            <numerusform>, %n Cover</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n files kept their own tags</source>
        <translation>
            <numerusform>, %n Datei behielt ihre eigenen Tags</numerusform>
            <numerusform>, %n Dateien behielten ihre eigenen Tags</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1: %2, %3</translation>
    </message>
    <message>
        <source>There is not enough space on drive %1 to copy all<byte value="xd"/>of the selected files. Copy as much as possible?</source>
        <translation>Auf dem Laufwerk %1 ist nicht genug Platz, um alle<byte value="xd"/>ausgewählten Dateien zu kopieren. So viel wie möglich kopieren?</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Copy completed!</source>
        <translation>Kopieren abgeschlossen!</translation>
    </message>
    <message>
        <source>Are you sure you want to quit?</source>
        <translation>Möchten Sie das Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>File not found: %1 on the iPod</source>
        <translation>Datei nicht gefunden: %1 auf dem iPod</translation>
    </message>
    <message>
        <source>Path not found: %1 on the iPod</source>
        <translation>Pfad nicht gefunden: %1 auf dem iPod</translation>
    </message>
    <message>
        <source>Unable to read file: %1 on the iPod</source>
        <translation>Datei kann nicht gelesen werden: %1 auf dem iPod</translation>
    </message>
    <message>
        <source>Path not found: %1 at the destination</source>
        <translation>Pfad nicht gefunden: %1 am Ziel</translation>
    </message>
    <message>
        <source>Unable to create folder: %1 at the destination</source>
        <translation>Ordner kann nicht erstellt werden: %1 am Ziel</translation>
    </message>
    <message>
        <source>Unable to create file: %1 at the destination</source>
        <translation>Datei kann nicht erstellt werden: %1 am Ziel</translation>
    </message>
    <message>
        <source>This drive is full.</source>
        <translation>Dieses Laufwerk ist voll.</translation>
    </message>
    <message>
        <source>Unable to write file: %1 at the destination</source>
        <translation>Datei kann nicht geschrieben werden: %1 am Ziel</translation>
    </message>
    <message>
        <source>&amp;Copy to destination</source>
        <translation>Ins &amp;Ziel kopieren</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>The iPod was disconnected. Plug it in again and choose Retry, or choose Cancel.</source>
        <translation>Die Verbindung zum iPod wurde getrennt. Schließen Sie ihn wieder an und wählen Sie „Wiederholen“, oder wählen Sie „Abbrechen“.</translation>
    </message>
    <message>
        <source>Waiting for the iPod to be plugged in again...</source>
        <translation>Warten, bis der iPod wieder angeschlossen wird...</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
</context>
<context>
    <name>DestinationCheck</name>
    <message>
        <source>Please specify a destination path.</source>
        <translation>Bitte geben Sie einen Zielpfad an.</translation>
    </message>
    <message>
        <source>Please choose a destination outside the iPod.</source>
        <translation>Bitte wählen Sie ein Ziel außerhalb des iPods.</translation>
    </message>
    <message>
        <source>The destination folder is read-only.</source>
        <translation>Der Zielordner ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>Unable to create folder.</source>
        <translation>Ordner kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Invalid destination path.</source>
        <translation>Ungültiger Zielpfad.</translation>
    </message>
    <message>
        <source>Destination folder does not exist. Create?</source>
        <translation>Der Zielordner existiert nicht. Erstellen?</translation>
    </message>
</context>
<context>
    <name>DeviceWatcher</name>
    <message>
        <source>No device service knows %1.</source>
        <translation>Kein Gerätedienst kennt %1.</translation>
    </message>
    <message>
        <source>The iPod is no longer connected.</source>
        <translation>Der iPod ist nicht mehr angeschlossen.</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>The copy is not the size of the iPod&apos;s file</source>
        <translation>Die Kopie hat nicht die Größe der Datei auf dem iPod</translation>
    </message>
    <message>
        <source>The file grew while it was copied</source>
        <translation>Die Datei ist während des Kopierens gewachsen</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Fehler %1: %2</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>Index außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Ungültiger Dateiname oder ungültige Dateinummer</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>E/A-Fehler des Geräts</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>Input past end of file</source>
        <translation>Lesen über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Fehler beim Zugriff auf Pfad/Datei</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Pfad nicht gefunden</translation>
    </message>
    <message>
        <source>Application-defined or object-defined error</source>
        <translation>Anwendungs- oder objektdefinierter Fehler</translation>
    </message>
</context>
<context>
    <name>FilterTabs</name>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Quillet Help</source>
        <translation>Quillet-Hilfe</translation>
    </message>
    <message>
        <source>Quillet copies music and video off an iPod onto this computer. It only ever reads the iPod: nothing on it is changed.</source>
        <translation>Quillet kopiert Musik und Videos von einem iPod auf diesen Computer. Es liest den iPod nur: Auf ihm wird nichts verändert.</translation>
    </message>
    <message>
        <source>Copying songs</source>
        <translation>Lieder kopieren</translation>
    </message>
    <message>
        <source>Plug the iPod in. Quillet finds it when it is mounted and shows it under &lt;b&gt;Select an iPod&lt;/b&gt;; with several iPods, choose one there.</source>
        <translation>Schließen Sie den iPod an. Quillet findet ihn, sobald er eingehängt ist, und zeigt ihn unter &lt;b&gt;iPod wählen&lt;/b&gt;; bei mehreren iPods wählen Sie dort einen aus.</translation>
    </message>
    <message>
        <source>Tick what you want in the lists: an artist ticks all of its albums, an album all of its songs. The tabs show all files, audio only or video only; &lt;b&gt;Search&lt;/b&gt; (Ctrl+F) narrows the lists to what matches its text, and &lt;b&gt;Clear&lt;/b&gt; brings the whole library back.</source>
        <translation>Haken Sie in den Listen an, was Sie möchten: Ein Interpret hakt alle seine Alben an, ein Album alle seine Lieder. Die Reiter zeigen alle Dateien, nur Audio oder nur Video; &lt;b&gt;Suchen&lt;/b&gt; (Strg+F) beschränkt die Listen auf das, was zum Suchtext passt, und &lt;b&gt;Leeren&lt;/b&gt; holt die ganze Bibliothek zurück.</translation>
    </message>
    <message>
        <source>Choose the &lt;b&gt;Destination&lt;/b&gt; folder, how the copies are sorted into folders (&lt;b&gt;Sort by Folders&lt;/b&gt;) and what their file names hold (&lt;b&gt;Include in Filename&lt;/b&gt;).</source>
        <translation>Wählen Sie den &lt;b&gt;Ziel&lt;/b&gt;ordner, wie die Kopien in Ordner sortiert werden (&lt;b&gt;In Ordner sortieren&lt;/b&gt;) und was ihre Dateinamen enthalten (&lt;b&gt;Im Dateinamen&lt;/b&gt;).</translation>
    </message>
    <message>
        <source>Press &lt;b&gt;Copy to Destination&lt;/b&gt; (Ctrl+Return). The same button cancels a copy that is running.</source>
        <translation>Drücken Sie &lt;b&gt;Ins Ziel kopieren&lt;/b&gt; (Strg+Eingabe). Dieselbe Schaltfläche bricht ein laufendes Kopieren ab.</translation>
    </message>
    <message>
        <source>A right click on a song offers a preview. &lt;b&gt;Save playlists&lt;/b&gt; also writes the iPod&apos;s playlists as M3U8 files; &lt;b&gt;Write tags&lt;/b&gt; writes the iPod&apos;s song information and covers into the copied files.</source>
        <translation>Ein Rechtsklick auf ein Lied bietet eine Vorschau an. &lt;b&gt;Listen speichern&lt;/b&gt; schreibt zusätzlich die Wiedergabelisten des iPods als M3U8-Dateien; &lt;b&gt;Tags schreiben&lt;/b&gt; schreibt die Liedinformationen und Cover des iPods in die kopierten Dateien.</translation>
    </message>
    <message>
        <source>Which iPods work</source>
        <translation>Welche iPods funktionieren</translation>
    </message>
    <message>
        <source>Every iPod that mounts as a USB drive: the iPod classic, nano, mini and shuffle, and the earlier iPods with a click wheel. An iPhone or an iPod touch does not mount as a drive and cannot be read.</source>
        <translation>Jeder iPod, der sich als USB-Laufwerk einhängen lässt: der iPod classic, nano, mini und shuffle sowie die früheren iPods mit Click Wheel. Ein iPhone oder ein iPod touch lässt sich nicht als Laufwerk einhängen und kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>&amp;ldquo;No compatible iPod detected.&amp;rdquo;</source>
        <translation>&amp;bdquo;Kein kompatibler iPod erkannt.&amp;ldquo;</translation>
    </message>
    <message>
        <source>Check that the iPod is connected and shows up as a drive in the file manager. If it is listed there but not opened, open it once: Quillet sees it when it is mounted.</source>
        <translation>Prüfen Sie, ob der iPod angeschlossen ist und im Dateimanager als Laufwerk erscheint. Wird er dort aufgeführt, aber nicht geöffnet, öffnen Sie ihn einmal: Quillet sieht ihn, sobald er eingehängt ist.</translation>
    </message>
    <message>
        <source>If it does not show up at all, turn on &lt;i&gt;Enable disk use&lt;/i&gt; for it in iTunes or Finder on the computer it syncs with, and try another cable or port.</source>
        <translation>Erscheint er gar nicht, schalten Sie für ihn in iTunes oder im Finder auf dem Computer, mit dem er synchronisiert wird, &lt;i&gt;Als Volume verwenden&lt;/i&gt; ein und versuchen Sie ein anderes Kabel oder einen anderen Anschluss.</translation>
    </message>
    <message>
        <source>An iPod formatted on a Mac (HFS+) needs the system&apos;s HFS+ support to be mounted.</source>
        <translation>Ein auf einem Mac formatierter iPod (HFS+) braucht die HFS+-Unterstützung des Systems, um eingehängt zu werden.</translation>
    </message>
    <message>
        <source>A copy of an iPod in a folder, or an iPod mounted elsewhere, opens with &lt;tt&gt;quillet FOLDER&lt;/tt&gt; or &lt;tt&gt;quillet --device FOLDER&lt;/tt&gt;.</source>
        <translation>Eine Kopie eines iPods in einem Ordner oder ein anderswo eingehängter iPod öffnet sich mit &lt;tt&gt;quillet ORDNER&lt;/tt&gt; oder &lt;tt&gt;quillet --device ORDNER&lt;/tt&gt;.</translation>
    </message>
    <message>
        <source>&amp;ldquo;Error loading iPod.&amp;rdquo;</source>
        <translation>&amp;bdquo;Fehler beim Laden des iPods.&amp;ldquo;</translation>
    </message>
    <message>
        <source>The iPod went away while it was read, or its music database is missing. Plug it in again and choose it once more.</source>
        <translation>Der iPod wurde während des Lesens getrennt, oder seine Musikdatenbank fehlt. Schließen Sie ihn wieder an und wählen Sie ihn noch einmal aus.</translation>
    </message>
</context>
<context>
    <name>IPodChooser</name>
    <message>
        <source>%1 (not mounted)</source>
        <translation>%1 (nicht eingehängt)</translation>
    </message>
    <message>
        <source>No compatible iPod detected.</source>
        <translation>Kein kompatibler iPod erkannt.</translation>
    </message>
    <message>
        <source>The iPod was removed.</source>
        <translation>Der iPod wurde entfernt.</translation>
    </message>
    <message>
        <source>It is now safe to unplug the iPod.</source>
        <translation>Der iPod kann jetzt sicher abgezogen werden.</translation>
    </message>
</context>
<context>
    <name>LibraryLoad</name>
    <message>
        <source>Error loading iPod.</source>
        <translation>Fehler beim Laden des iPods.</translation>
    </message>
    <message>
        <source>Also found 1 song that the iPod&apos;s database does not list.</source>
        <translation>Außerdem 1 Titel gefunden, den die Datenbank des iPods nicht aufführt.</translation>
    </message>
    <message>
        <source>Also found %1 songs that the iPod&apos;s database does not list.</source>
        <translation>Außerdem %1 Titel gefunden, die die Datenbank des iPods nicht aufführt.</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could be read only in part: 1 song from the database, %1 from their files.</source>
        <translation>Die Datenbank des iPods konnte nur teilweise gelesen werden: 1 Titel aus der Datenbank, %1 aus ihren Dateien.</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could be read only in part: %1 songs from the database, %2 from their files.</source>
        <translation>Die Datenbank des iPods konnte nur teilweise gelesen werden: %1 Titel aus der Datenbank, %2 aus ihren Dateien.</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could not be used: the songs were read from their files.</source>
        <translation>Die Datenbank des iPods war nicht verwendbar: Die Titel wurden aus ihren Dateien gelesen.</translation>
    </message>
</context>
<context>
    <name>Loading</name>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Loading music... %1%</source>
        <translation>Musik wird geladen... %1%</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could not be read.</source>
        <translation>Die Datenbank des iPods konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompter</name>
    <message>
        <source>Select a destination folder:</source>
        <translation>Wählen Sie einen Zielordner:</translation>
    </message>
</context>
<context>
    <name>Overwrite</name>
    <message>
        <source>File already exists: &quot;%1&quot;. Replace it?</source>
        <translation>Die Datei existiert bereits: „%1“. Ersetzen?</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>SplitterHandle</name>
    <message>
        <source>Boundary between artists and albums</source>
        <translation>Grenze zwischen Interpreten und Alben</translation>
    </message>
    <message>
        <source>Boundary between albums and songs</source>
        <translation>Grenze zwischen Alben und Liedern</translation>
    </message>
</context>
<context>
    <name>WindowMenuBar</name>
    <message>
        <source>&amp;Copy to Destination</source>
        <translation>Ins &amp;Ziel kopieren</translation>
    </message>
</context>
<context>
    <name>quillet::Form1</name>
    <message>
        <source>Select an iPod:</source>
        <translation>iPod wählen:</translation>
    </message>
    <message>
        <source>Select an iPod</source>
        <translation>iPod wählen</translation>
    </message>
    <message>
        <source>E&amp;ject</source>
        <translation>Aus&amp;werfen</translation>
    </message>
    <message>
        <source>Select Music:</source>
        <translation>Musik auswählen:</translation>
    </message>
    <message>
        <source>Search:</source>
        <translation>Suche:</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Artists</source>
        <translation>Interpreten</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Alben</translation>
    </message>
    <message>
        <source>Songs</source>
        <translation>Lieder</translation>
    </message>
    <message>
        <source>Sort by Folders:</source>
        <translation>In Ordner sortieren:</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Puts each song under a folder named after its genre, above the artist and album folders</source>
        <translation>Legt jedes Lied in einen Ordner, der nach seinem Genre benannt ist, über den Interpreten- und Albenordnern</translation>
    </message>
    <message>
        <source>Include in Filename:</source>
        <translation>Im Dateinamen:</translation>
    </message>
    <message>
        <source>Track #</source>
        <translation>Titelnr.</translation>
    </message>
    <message>
        <source>Artist folders</source>
        <translation>Interpretenordner</translation>
    </message>
    <message>
        <source>Album folders</source>
        <translation>Albenordner</translation>
    </message>
    <message>
        <source>Artist in file names</source>
        <translation>Interpret in den Dateinamen</translation>
    </message>
    <message>
        <source>Album in file names</source>
        <translation>Album in den Dateinamen</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Browse for a destination folder</source>
        <translation>Einen Zielordner suchen</translation>
    </message>
    <message>
        <source>Save playlists</source>
        <translation>Listen speichern</translation>
    </message>
    <message>
        <source>Writes each of the iPod&apos;s playlists as an M3U8 file into a &quot;Playlists&quot; folder in the destination, listing the songs of this copy that belong to it.</source>
        <translation>Schreibt jede Wiedergabeliste des iPods als M3U8-Datei in einen Ordner „Playlists“ im Ziel; sie führt die Lieder dieser Kopie auf, die zu ihr gehören.</translation>
    </message>
    <message>
        <source>Write tags</source>
        <translation>Tags schreiben</translation>
    </message>
    <message>
        <source>Writes the iPod&apos;s song information and covers into the copied files. The iPod itself is never changed.</source>
        <translation>Schreibt die Liedinformationen und Cover des iPods in die kopierten Dateien. Der iPod selbst wird nie verändert.</translation>
    </message>
    <message>
        <source>&amp;Copy to Destination</source>
        <translation>Ins &amp;Ziel kopieren</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Full name of the current song</source>
        <translation>Vollständiger Name des aktuellen Lieds</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>&amp;Preview...</source>
        <translation>&amp;Vorschau...</translation>
    </message>
    <message>
        <source>File not found: &quot;%1&quot;</source>
        <translation>Datei nicht gefunden: „%1“</translation>
    </message>
    <message>
        <source>The preview cannot start: %1</source>
        <translation>Die Vorschau kann nicht starten: %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist yet: a copy into it makes it.</source>
        <translation>Der Ordner „%1“ existiert noch nicht: Ein Kopieren dorthin legt ihn an.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be opened: the desktop has no program to show it.</source>
        <translation>Der Ordner „%1“ konnte nicht geöffnet werden: Die Arbeitsumgebung hat kein Programm, um ihn anzuzeigen.</translation>
    </message>
</context>
<context>
    <name>quillet::HelpWindow</name>
    <message>
        <source>Quillet Help</source>
        <translation>Quillet-Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>quillet::OverwriteDialog</name>
    <message>
        <source>Overwrite File</source>
        <translation>Datei überschreiben</translation>
    </message>
    <message>
        <source>Do the same for all files</source>
        <translation>Für alle Dateien dasselbe tun</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>Ü&amp;berspringen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Show &amp;Details...</source>
        <translation>&amp;Details anzeigen...</translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation>Details anzeigen</translation>
    </message>
    <message>
        <source>Hide &amp;Details...</source>
        <translation>&amp;Details ausblenden...</translation>
    </message>
    <message>
        <source>The whole path</source>
        <translation>Der ganze Pfad</translation>
    </message>
</context>
<context>
    <name>quillet::PreviewWindow</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Fehler %1: %2</translation>
    </message>
</context>
<context>
    <name>quillet::SongColumns</name>
    <message>
        <source>#</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>&amp;Track Number</source>
        <translation>&amp;Titelnummer</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>&amp;Duration</source>
        <translation>&amp;Dauer</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>&amp;Size</source>
        <translation>&amp;Größe</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
</context>
<context>
    <name>quillet::WindowMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>Ziel&amp;ordner öffnen</translation>
    </message>
    <message>
        <source>&amp;Eject iPod</source>
        <translation>iPod aus&amp;werfen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Quillet &amp;Help</source>
        <translation>Quillet-&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Quillet</source>
        <translation>Über &amp;Quillet</translation>
    </message>
</context>
</TS>
