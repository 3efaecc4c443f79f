<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutBox</name>
    <message>
        <source>Copies music and video off an iPod onto this computer, without ever writing to the iPod.</source>
        <translation>Copie la musique et les vidéos d’un iPod sur cet ordinateur, sans jamais écrire sur l’iPod.</translation>
    </message>
    <message>
        <source>Quillet is free software: you can redistribute it and modify it under the terms of the GNU General Public License, version 3 or (at your option) any later version (GPL-3.0-or-later).</source>
        <translation>Quillet est un logiciel libre : vous pouvez le redistribuer et le modifier selon les termes de la Licence publique générale GNU, version 3 ou (à votre choix) toute version ultérieure (GPL-3.0-or-later).</translation>
    </message>
    <message>
        <source>It comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law.</source>
        <translation>Il est fourni SANS AUCUNE GARANTIE, dans la mesure permise par la loi.</translation>
    </message>
    <message>
        <source>Built on:</source>
        <translation>Construit avec :</translation>
    </message>
    <message>
        <source>About Quillet</source>
        <translation>À propos de Quillet</translation>
    </message>
</context>
<context>
    <name>Browser</name>
    <message>
        <source>All (1 Artist)</source>
        <translation>Tous (1 artiste)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Artists)</source>
        <translation>
            <numerusform>Tous (%n artiste)</numerusform>
            <numerusform>Tous (%n artistes)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Album)</source>
        <translation>Tous (1 album)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Albums)</source>
        <translation>
            <numerusform>Tous (%n album)</numerusform>
            <numerusform>Tous (%n albums)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Item)</source>
        <translation>Tous (1 élément)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Items)</source>
        <translation>
            <numerusform>Tous (%n élément)</numerusform>
            <numerusform>Tous (%n éléments)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Song)</source>
        <translation>Toutes (1 chanson)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Songs)</source>
        <translation>
            <numerusform>Toutes (%n chanson)</numerusform>
            <numerusform>Toutes (%n chansons)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Video)</source>
        <translation>Toutes (1 vidéo)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Videos)</source>
        <translation>
            <numerusform>Toutes (%n vidéo)</numerusform>
            <numerusform>Toutes (%n vidéos)</numerusform>
        </translation>
    </message>
    <message>
        <source>No music found.</source>
        <translation>Aucune musique trouvée.</translation>
    </message>
    <message>
        <source>Building lists...</source>
        <translation>Création des listes...</translation>
    </message>
    <message>
        <source>Selected: %1 of %2</source>
        <translation>Sélection : %1 sur %2</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
</context>
<context>
    <name>CopyProgress</name>
    <message>
        <source>%1 of %2, %3/s, %4 left</source>
        <translation>%1 sur %2, %3/s, reste %4</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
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
        <translation>Copie des fichiers... %1 sur %2</translation>
    </message>
    <message>
        <source>%1 on the iPod</source>
        <translation>%1 sur l’iPod</translation>
    </message>
    <message>
        <source>%1 at the destination</source>
        <translation>%1 à la destination</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n files (%1), skipped %2 existing, %3 failed</source>
        <translation>
            <numerusform>%n fichier copié (%1), %2 existants ignorés, %3 en échec</numerusform>
            <numerusform>%n fichiers copiés (%1), %2 existants ignorés, %3 en échec</numerusform>
        </translation>
    </message>
    <message>
        <source>, %1 not copied</source>
        <translation>, %1 non copiés</translation>
    </message>
    <message numerus="yes">
        <source>, %n playlists</source>
        <translation>
            <numerusform>, %n liste de lecture</numerusform>
            <numerusform>, %n listes de lecture</numerusform>
        </translation>
    </message>
    <message>
        <source>, %1 tagged</source>
        <translation>, %1 avec étiquettes</translation>
    </message>
    <message numerus="yes">
        <source>, %n covers</source>
        <translation>
            <numerusform>, %n pochette</numerusform>
            <numerusform>, %n pochettes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n files kept their own tags</source>
        <translation>
            <numerusform>, %n fichier a gardé ses propres étiquettes</numerusform>
            <numerusform>, %n fichiers ont gardé leurs propres étiquettes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1 : %2, %3</translation>
    </message>
    <message>
        <source>There is not enough space on drive %1 to copy all<byte value="xd"/>of the selected files. Copy as much as possible?</source>
        <translation>Il n’y a pas assez d’espace sur le lecteur %1 pour copier tous<byte value="xd"/>les fichiers sélectionnés. Copier autant que possible ?</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>Copy completed!</source>
        <translation>Copie terminée !</translation>
    </message>
    <message>
        <source>Are you sure you want to quit?</source>
        <translation>Voulez-vous vraiment quitter ?</translation>
    </message>
    <message>
        <source>File not found: %1 on the iPod</source>
        <translation>Fichier introuvable : %1 sur l’iPod</translation>
    </message>
    <message>
        <source>Path not found: %1 on the iPod</source>
        <translation>Chemin introuvable : %1 sur l’iPod</translation>
    </message>
    <message>
        <source>Unable to read file: %1 on the iPod</source>
        <translation>Impossible de lire le fichier : %1 sur l’iPod</translation>
    </message>
    <message>
        <source>Path not found: %1 at the destination</source>
        <translation>Chemin introuvable : %1 à la destination</translation>
    </message>
    <message>
        <source>Unable to create folder: %1 at the destination</source>
        <translation>Impossible de créer le dossier : %1 à la destination</translation>
    </message>
    <message>
        <source>Unable to create file: %1 at the destination</source>
        <translation>Impossible de créer le fichier : %1 à la destination</translation>
    </message>
    <message>
        <source>This drive is full.</source>
        <translation>Ce lecteur est plein.</translation>
    </message>
    <message>
        <source>Unable to write file: %1 at the destination</source>
        <translation>Impossible d’écrire le fichier : %1 à la destination</translation>
    </message>
    <message>
        <source>&amp;Copy to destination</source>
        <translation>&amp;Copier à destination</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>The iPod was disconnected. Plug it in again and choose Retry, or choose Cancel.</source>
        <translation>L’iPod a été déconnecté. Rebranchez-le et choisissez « Réessayer », ou choisissez « Annuler ».</translation>
    </message>
    <message>
        <source>Waiting for the iPod to be plugged in again...</source>
        <translation>En attente du rebranchement de l’iPod...</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
</context>
<context>
    <name>DestinationCheck</name>
    <message>
        <source>Please specify a destination path.</source>
        <translation>Veuillez indiquer un chemin de destination.</translation>
    </message>
    <message>
        <source>Please choose a destination outside the iPod.</source>
        <translation>Veuillez choisir une destination en dehors de l’iPod.</translation>
    </message>
    <message>
        <source>The destination folder is read-only.</source>
        <translation>Le dossier de destination est en lecture seule.</translation>
    </message>
    <message>
        <source>Unable to create folder.</source>
        <translation>Impossible de créer le dossier.</translation>
    </message>
    <message>
        <source>Invalid destination path.</source>
        <translation>Chemin de destination non valide.</translation>
    </message>
    <message>
        <source>Destination folder does not exist. Create?</source>
        <translation>Le dossier de destination n’existe pas. Le créer ?</translation>
    </message>
</context>
<context>
    <name>DeviceWatcher</name>
    <message>
        <source>No device service knows %1.</source>
        <translation>Aucun service de périphériques ne connaît %1.</translation>
    </message>
    <message>
        <source>The iPod is no longer connected.</source>
        <translation>L’iPod n’est plus connecté.</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>Not a regular file</source>
        <translation>Pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The copy is not the size of the iPod&apos;s file</source>
        <translation>La copie n’a pas la taille du fichier de l’iPod</translation>
    </message>
    <message>
        <source>The file grew while it was copied</source>
        <translation>Le fichier a grossi pendant la copie</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Erreur %1 : %2</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Dépassement de capacité</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>Indice hors limites</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Type incompatible</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Nom ou numéro de fichier incorrect</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>Erreur d’entrée/sortie du périphérique</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>Le fichier existe déjà</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disque plein</translation>
    </message>
    <message>
        <source>Input past end of file</source>
        <translation>Lecture au-delà de la fin du fichier</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Erreur d’accès au chemin ou au fichier</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Chemin introuvable</translation>
    </message>
    <message>
        <source>Application-defined or object-defined error</source>
        <translation>Erreur définie par l’application ou par l’objet</translation>
    </message>
</context>
<context>
    <name>FilterTabs</name>
    <message>
        <source>All Files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Quillet Help</source>
        <translation>Aide de Quillet</translation>
    </message>
    <message>
        <source>Quillet copies music and video off an iPod onto this computer. It only ever reads the iPod: nothing on it is changed.</source>
        <translation>Quillet copie la musique et les vidéos d’un iPod sur cet ordinateur. Il ne fait que lire l’iPod : rien n’y est modifié.</translation>
    </message>
    <message>
        <source>Copying songs</source>
        <translation>Copier des chansons</translation>
    </message>
    <message>
        <source>Plug the iPod in. Quillet finds it when it is mounted and shows it under &lt;b&gt;Select an iPod&lt;/b&gt;; with several iPods, choose one there.</source>
        <translation>Branchez l’iPod. Quillet le trouve dès qu’il est monté et l’affiche sous &lt;b&gt;Choisir l’iPod&lt;/b&gt; ; s’il y a plusieurs iPod, choisissez-en un à cet endroit.</translation>
    </message>
    <message>
        <source>Tick what you want in the lists: an artist ticks all of its albums, an album all of its songs. The tabs show all files, audio only or video only; &lt;b&gt;Search&lt;/b&gt; (Ctrl+F) narrows the lists to what matches its text, and &lt;b&gt;Clear&lt;/b&gt; brings the whole library back.</source>
        <translation>Cochez ce que vous voulez dans les listes : un artiste coche tous ses albums, un album toutes ses chansons. Les onglets montrent tous les fichiers, l’audio seul ou la vidéo seule ; &lt;b&gt;Rechercher&lt;/b&gt; (Ctrl+F) réduit les listes à ce qui correspond au texte, et &lt;b&gt;Effacer&lt;/b&gt; rétablit toute la bibliothèque.</translation>
    </message>
    <message>
        <source>Choose the &lt;b&gt;Destination&lt;/b&gt; folder, how the copies are sorted into folders (&lt;b&gt;Sort by Folders&lt;/b&gt;) and what their file names hold (&lt;b&gt;Include in Filename&lt;/b&gt;).</source>
        <translation>Choisissez le dossier de &lt;b&gt;Destination&lt;/b&gt;, la façon dont les copies sont rangées en dossiers (&lt;b&gt;Ranger par dossiers&lt;/b&gt;) et ce que contiennent leurs noms de fichier (&lt;b&gt;Inclure dans le nom&lt;/b&gt;).</translation>
    </message>
    <message>
        <source>Press &lt;b&gt;Copy to Destination&lt;/b&gt; (Ctrl+Return). The same button cancels a copy that is running.</source>
        <translation>Appuyez sur &lt;b&gt;Copier à destination&lt;/b&gt; (Ctrl+Entrée). Le même bouton annule une copie en cours.</translation>
    </message>
    <message>
        <source>A right click on a song offers a preview. &lt;b&gt;Save playlists&lt;/b&gt; also writes the iPod&apos;s playlists as M3U8 files; &lt;b&gt;Write tags&lt;/b&gt; writes the iPod&apos;s song information and covers into the copied files.</source>
        <translation>Un clic droit sur une chanson propose un aperçu. &lt;b&gt;Copier les listes&lt;/b&gt; écrit aussi les listes de lecture de l’iPod en fichiers M3U8 ; &lt;b&gt;Écrire les tags&lt;/b&gt; écrit les informations des chansons et les pochettes de l’iPod dans les fichiers copiés.</translation>
    </message>
    <message>
        <source>Which iPods work</source>
        <translation>Quels iPod conviennent</translation>
    </message>
    <message>
        <source>Every iPod that mounts as a USB drive: the iPod classic, nano, mini and shuffle, and the earlier iPods with a click wheel. An iPhone or an iPod touch does not mount as a drive and cannot be read.</source>
        <translation>Tout iPod qui se monte comme un disque USB : l’iPod classic, nano, mini et shuffle, ainsi que les premiers iPod à molette cliquable. Un iPhone ou un iPod touch ne se monte pas comme un disque et ne peut pas être lu.</translation>
    </message>
    <message>
        <source>&amp;ldquo;No compatible iPod detected.&amp;rdquo;</source>
        <translation>&amp;laquo;&amp;nbsp;Aucun iPod compatible détecté.&amp;nbsp;&amp;raquo;</translation>
    </message>
    <message>
        <source>Check that the iPod is connected and shows up as a drive in the file manager. If it is listed there but not opened, open it once: Quillet sees it when it is mounted.</source>
        <translation>Vérifiez que l’iPod est branché et qu’il apparaît comme un disque dans le gestionnaire de fichiers. S’il y figure sans être ouvert, ouvrez-le une fois : Quillet le voit dès qu’il est monté.</translation>
    </message>
    <message>
        <source>If it does not show up at all, turn on &lt;i&gt;Enable disk use&lt;/i&gt; for it in iTunes or Finder on the computer it syncs with, and try another cable or port.</source>
        <translation>S’il n’apparaît pas du tout, activez pour lui &lt;i&gt;Activer l’utilisation comme disque&lt;/i&gt; dans iTunes ou le Finder sur l’ordinateur avec lequel il se synchronise, et essayez un autre câble ou un autre port.</translation>
    </message>
    <message>
        <source>An iPod formatted on a Mac (HFS+) needs the system&apos;s HFS+ support to be mounted.</source>
        <translation>Un iPod formaté sur un Mac (HFS+) a besoin de la prise en charge HFS+ du système pour être monté.</translation>
    </message>
    <message>
        <source>A copy of an iPod in a folder, or an iPod mounted elsewhere, opens with &lt;tt&gt;quillet FOLDER&lt;/tt&gt; or &lt;tt&gt;quillet --device FOLDER&lt;/tt&gt;.</source>
        <translation>Une copie d’iPod dans un dossier, ou un iPod monté ailleurs, s’ouvre avec &lt;tt&gt;quillet DOSSIER&lt;/tt&gt; ou &lt;tt&gt;quillet --device DOSSIER&lt;/tt&gt;.</translation>
    </message>
    <message>
        <source>&amp;ldquo;Error loading iPod.&amp;rdquo;</source>
        <translation>&amp;laquo;&amp;nbsp;Erreur lors du chargement de l’iPod.&amp;nbsp;&amp;raquo;</translation>
    </message>
    <message>
        <source>The iPod went away while it was read, or its music database is missing. Plug it in again and choose it once more.</source>
        <translation>L’iPod a disparu pendant la lecture, ou sa base de données musicale manque. Rebranchez-le et choisissez-le de nouveau.</translation>
    </message>
</context>
<context>
    <name>IPodChooser</name>
    <message>
        <source>%1 (not mounted)</source>
        <translation>%1 (non monté)</translation>
    </message>
    <message>
        <source>No compatible iPod detected.</source>
        <translation>Aucun iPod compatible détecté.</translation>
    </message>
    <message>
        <source>The iPod was removed.</source>
        <translation>L’iPod a été retiré.</translation>
    </message>
    <message>
        <source>It is now safe to unplug the iPod.</source>
        <translation>Vous pouvez maintenant débrancher l’iPod en toute sécurité.</translation>
    </message>
</context>
<context>
    <name>LibraryLoad</name>
    <message>
        <source>Error loading iPod.</source>
        <translation>Erreur lors du chargement de l’iPod.</translation>
    </message>
    <message>
        <source>Also found 1 song that the iPod&apos;s database does not list.</source>
        <translation>1 morceau trouvé en plus, absent de la base de données de l&apos;iPod.</translation>
    </message>
    <message>
        <source>Also found %1 songs that the iPod&apos;s database does not list.</source>
        <translation>%1 morceaux trouvés en plus, absents de la base de données de l&apos;iPod.</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could be read only in part: 1 song from the database, %1 from their files.</source>
        <translation>La base de données de l&apos;iPod n&apos;a pu être lue qu&apos;en partie : 1 morceau tiré de la base, %1 de leurs fichiers.</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could be read only in part: %1 songs from the database, %2 from their files.</source>
        <translation>La base de données de l&apos;iPod n&apos;a pu être lue qu&apos;en partie : %1 morceaux tirés de la base, %2 de leurs fichiers.</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could not be used: the songs were read from their files.</source>
        <translation>La base de données de l&apos;iPod était inutilisable : les morceaux ont été lus depuis leurs fichiers.</translation>
    </message>
</context>
<context>
    <name>Loading</name>
    <message>
        <source>Please wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>Loading music... %1%</source>
        <translation>Chargement de la musique... %1 %</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could not be read.</source>
        <translation>La base de données de l’iPod n’a pas pu être lue.</translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompter</name>
    <message>
        <source>Select a destination folder:</source>
        <translation>Choisissez un dossier de destination :</translation>
    </message>
</context>
<context>
    <name>Overwrite</name>
    <message>
        <source>File already exists: &quot;%1&quot;. Replace it?</source>
        <translation>Le fichier existe déjà : « %1 ». Le remplacer ?</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>SplitterHandle</name>
    <message>
        <source>Boundary between artists and albums</source>
        <translation>Séparation entre artistes et albums</translation>
    </message>
    <message>
        <source>Boundary between albums and songs</source>
        <translation>Séparation entre albums et chansons</translation>
    </message>
</context>
<context>
    <name>WindowMenuBar</name>
    <message>
        <source>&amp;Copy to Destination</source>
        <translation>&amp;Copier à destination</translation>
    </message>
</context>
<context>
    <name>quillet::Form1</name>
    <message>
        <source>Select an iPod:</source>
        <translation>Choisir l’iPod :</translation>
    </message>
    <message>
        <source>Select an iPod</source>
        <translation>Choisir l’iPod</translation>
    </message>
    <message>
        <source>E&amp;ject</source>
        <translation>É&amp;jecter</translation>
    </message>
    <message>
        <source>Select Music:</source>
        <translation>Choisir la musique :</translation>
    </message>
    <message>
        <source>Search:</source>
        <translation>Filtre :</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Effacer</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Artists</source>
        <translation>Artistes</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>Songs</source>
        <translation>Chansons</translation>
    </message>
    <message>
        <source>Sort by Folders:</source>
        <translation>Ranger par dossiers :</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artiste</translation>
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
        <translation>Place chaque chanson dans un dossier portant le nom de son genre, au-dessus des dossiers d’artiste et d’album</translation>
    </message>
    <message>
        <source>Include in Filename:</source>
        <translation>Inclure dans le nom :</translation>
    </message>
    <message>
        <source>Track #</source>
        <translation>N° de piste</translation>
    </message>
    <message>
        <source>Artist folders</source>
        <translation>Dossiers d’artiste</translation>
    </message>
    <message>
        <source>Album folders</source>
        <translation>Dossiers d’album</translation>
    </message>
    <message>
        <source>Artist in file names</source>
        <translation>Artiste dans les noms de fichier</translation>
    </message>
    <message>
        <source>Album in file names</source>
        <translation>Album dans les noms de fichier</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Destination :</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Browse for a destination folder</source>
        <translation>Parcourir pour choisir un dossier de destination</translation>
    </message>
    <message>
        <source>Save playlists</source>
        <translation>Copier les listes</translation>
    </message>
    <message>
        <source>Writes each of the iPod&apos;s playlists as an M3U8 file into a &quot;Playlists&quot; folder in the destination, listing the songs of this copy that belong to it.</source>
        <translation>Écrit chaque liste de lecture de l’iPod en fichier M3U8 dans un dossier « Playlists » de la destination, avec les chansons de cette copie qui en font partie.</translation>
    </message>
    <message>
        <source>Write tags</source>
        <translation>Écrire les tags</translation>
    </message>
    <message>
        <source>Writes the iPod&apos;s song information and covers into the copied files. The iPod itself is never changed.</source>
        <translation>Écrit les informations des chansons et les pochettes de l’iPod dans les fichiers copiés. L’iPod lui-même n’est jamais modifié.</translation>
    </message>
    <message>
        <source>&amp;Copy to Destination</source>
        <translation>&amp;Copier à destination</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Full name of the current song</source>
        <translation>Nom complet de la chanson courante</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>&amp;Preview...</source>
        <translation>&amp;Aperçu...</translation>
    </message>
    <message>
        <source>File not found: &quot;%1&quot;</source>
        <translation>Fichier introuvable : « %1 »</translation>
    </message>
    <message>
        <source>The preview cannot start: %1</source>
        <translation>L’aperçu ne peut pas démarrer : %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist yet: a copy into it makes it.</source>
        <translation>Le dossier « %1 » n’existe pas encore : une copie vers lui le crée.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be opened: the desktop has no program to show it.</source>
        <translation>Le dossier « %1 » n’a pas pu être ouvert : le bureau n’a aucun programme pour l’afficher.</translation>
    </message>
</context>
<context>
    <name>quillet::HelpWindow</name>
    <message>
        <source>Quillet Help</source>
        <translation>Aide de Quillet</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
</context>
<context>
    <name>quillet::OverwriteDialog</name>
    <message>
        <source>Overwrite File</source>
        <translation>Remplacer le fichier</translation>
    </message>
    <message>
        <source>Do the same for all files</source>
        <translation>Faire de même pour tous les fichiers</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Remplacer</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Ignorer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Show &amp;Details...</source>
        <translation>Afficher les &amp;détails...</translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation>Afficher les détails</translation>
    </message>
    <message>
        <source>Hide &amp;Details...</source>
        <translation>Masquer les &amp;détails...</translation>
    </message>
    <message>
        <source>The whole path</source>
        <translation>Le chemin complet</translation>
    </message>
</context>
<context>
    <name>quillet::PreviewWindow</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>Pochette</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Erreur %1 : %2</translation>
    </message>
</context>
<context>
    <name>quillet::SongColumns</name>
    <message>
        <source>#</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>&amp;Track Number</source>
        <translation>Numéro de &amp;piste</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>&amp;Duration</source>
        <translation>&amp;Durée</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>&amp;Size</source>
        <translation>&amp;Taille</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
</context>
<context>
    <name>quillet::WindowMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>&amp;Ouvrir le dossier de destination</translation>
    </message>
    <message>
        <source>&amp;Eject iPod</source>
        <translation>É&amp;jecter l’iPod</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>Quillet &amp;Help</source>
        <translation>&amp;Aide de Quillet</translation>
    </message>
    <message>
        <source>&amp;About Quillet</source>
        <translation>À &amp;propos de Quillet</translation>
    </message>
</context>
</TS>
