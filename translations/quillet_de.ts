<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutBox</name>
    <message>
        <source>Copies music and video off an iPod onto this computer, without ever writing to the iPod.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillet is free software: you can redistribute it and modify it under the terms of the GNU General Public License, version 3 or (at your option) any later version (GPL-3.0-or-later).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built on:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Quillet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Browser</name>
    <message>
        <source>All (1 Artist)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>All (%n Artists)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Album)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>All (%n Albums)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Item)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>All (%n Items)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Song)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>All (%n Songs)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Video)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>All (%n Videos)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No music found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Building lists...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CopyProgress</name>
    <message>
        <source>%1 of %2, %3/s, %4 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CopyRun</name>
    <message>
        <source>Copying files... %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 on the iPod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 at the destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Copied %n files (%1), skipped %2 existing, %3 failed</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>, %1 not copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>, %n playlists</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>, %1 tagged</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>, %n covers</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n files kept their own tags</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough space on drive %1 to copy all<byte value="xd"/>of the selected files. Copy as much as possible?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy completed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to quit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found: %1 on the iPod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path not found: %1 on the iPod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read file: %1 on the iPod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path not found: %1 at the destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create folder: %1 at the destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create file: %1 at the destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This drive is full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write file: %1 at the destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy to destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The iPod was disconnected. Plug it in again and choose Retry, or choose Cancel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the iPod to be plugged in again...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DestinationCheck</name>
    <message>
        <source>Please specify a destination path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please choose a destination outside the iPod.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination folder is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid destination path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination folder does not exist. Create?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceWatcher</name>
    <message>
        <source>No device service knows %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The iPod is no longer connected.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>Not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy is not the size of the iPod&apos;s file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file grew while it was copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input past end of file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application-defined or object-defined error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilterTabs</name>
    <message>
        <source>All Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Quillet Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillet copies music and video off an iPod onto this computer. It only ever reads the iPod: nothing on it is changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying songs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug the iPod in. Quillet finds it when it is mounted and shows it under &lt;b&gt;Select an iPod&lt;/b&gt;; with several iPods, choose one there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tick what you want in the lists: an artist ticks all of its albums, an album all of its songs. The tabs show all files, audio only or video only; &lt;b&gt;Search&lt;/b&gt; (Ctrl+F) narrows the lists to what matches its text, and &lt;b&gt;Clear&lt;/b&gt; brings the whole library back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the &lt;b&gt;Destination&lt;/b&gt; folder, how the copies are sorted into folders (&lt;b&gt;Sort by Folders&lt;/b&gt;) and what their file names hold (&lt;b&gt;Include in Filename&lt;/b&gt;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press &lt;b&gt;Copy to Destination&lt;/b&gt; (Ctrl+Return). The same button cancels a copy that is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A right click on a song offers a preview. &lt;b&gt;Save playlists&lt;/b&gt; also writes the iPod&apos;s playlists as M3U8 files; &lt;b&gt;Write tags&lt;/b&gt; writes the iPod&apos;s song information and covers into the copied files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which iPods work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every iPod that mounts as a USB drive: the iPod classic, nano, mini and shuffle, and the earlier iPods with a click wheel. An iPhone or an iPod touch does not mount as a drive and cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;ldquo;No compatible iPod detected.&amp;rdquo;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check that the iPod is connected and shows up as a drive in the file manager. If it is listed there but not opened, open it once: Quillet sees it when it is mounted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If it does not show up at all, turn on &lt;i&gt;Enable disk use&lt;/i&gt; for it in iTunes or Finder on the computer it syncs with, and try another cable or port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An iPod formatted on a Mac (HFS+) needs the system&apos;s HFS+ support to be mounted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A copy of an iPod in a folder, or an iPod mounted elsewhere, opens with &lt;tt&gt;quillet FOLDER&lt;/tt&gt; or &lt;tt&gt;quillet --device FOLDER&lt;/tt&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;ldquo;Error loading iPod.&amp;rdquo;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The iPod went away while it was read, or its music database is missing. Plug it in again and choose it once more.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IPodChooser</name>
    <message>
        <source>%1 (not mounted)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No compatible iPod detected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The iPod was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is now safe to unplug the iPod.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryLoad</name>
    <message>
        <source>Error loading iPod.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Loading</name>
    <message>
        <source>Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading music... %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The iPod&apos;s database could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompter</name>
    <message>
        <source>Select a destination folder:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Overwrite</name>
    <message>
        <source>File already exists: &quot;%1&quot;. Replace it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SplitterHandle</name>
    <message>
        <source>Boundary between artists and albums</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Boundary between albums and songs</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowMenuBar</name>
    <message>
        <source>&amp;Copy to Destination</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillet::Form1</name>
    <message>
        <source>Select an iPod:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an iPod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;ject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Music:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Albums</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Songs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Folders:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Album</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Genre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Puts each song under a folder named after its genre, above the artist and album folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include in Filename:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track #</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artist folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Album folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artist in file names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Album in file names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for a destination folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save playlists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes each of the iPod&apos;s playlists as an M3U8 file into a &quot;Playlists&quot; folder in the destination, listing the songs of this copy that belong to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes the iPod&apos;s song information and covers into the copied files. The iPod itself is never changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy to Destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full name of the current song</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preview...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The preview cannot start: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist yet: a copy into it makes it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be opened: the desktop has no program to show it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillet::HelpWindow</name>
    <message>
        <source>Quillet Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillet::OverwriteDialog</name>
    <message>
        <source>Overwrite File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do the same for all files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Details...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide &amp;Details...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The whole path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillet::PreviewWindow</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillet::SongColumns</name>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Track Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillet::WindowMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Eject iPod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillet &amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Quillet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
