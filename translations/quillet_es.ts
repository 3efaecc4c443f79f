<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutBox</name>
    <message>
        <source>Copies music and video off an iPod onto this computer, without ever writing to the iPod.</source>
        <translation>Copia música y vídeos de un iPod a este ordenador, sin escribir nunca en el iPod.</translation>
    </message>
    <message>
        <source>Quillet is free software: you can redistribute it and modify it under the terms of the GNU General Public License, version 3 or (at your option) any later version (GPL-3.0-or-later).</source>
        <translation>Quillet es software libre: puede redistribuirlo y modificarlo según los términos de la Licencia Pública General de GNU, versión 3 o (a su elección) cualquier versión posterior (GPL-3.0-or-later).</translation>
    </message>
    <message>
        <source>It comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law.</source>
        <translation>Se ofrece SIN NINGUNA GARANTÍA, en la medida permitida por la ley.</translation>
    </message>
    <message>
        <source>Built on:</source>
        <translation>Construido con:</translation>
    </message>
    <message>
        <source>About Quillet</source>
        <translation>Acerca de Quillet</translation>
    </message>
</context>
<context>
    <name>Browser</name>
    <message>
        <source>All (1 Artist)</source>
        <translation>Todos (1 artista)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Artists)</source>
        <translation>
            <numerusform>Todos (%n artista)</numerusform>
            <numerusform>Todos (%n artistas)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Album)</source>
        <translation>Todos (1 álbum)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Albums)</source>
        <translation>
            <numerusform>Todos (%n álbum)</numerusform>
            <numerusform>Todos (%n álbumes)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Item)</source>
        <translation>Todos (1 elemento)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Items)</source>
        <translation>
            <numerusform>Todos (%n elemento)</numerusform>
            <numerusform>Todos (%n elementos)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Song)</source>
        <translation>Todas (1 canción)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Songs)</source>
        <translation>
            <numerusform>Todas (%n canción)</numerusform>
            <numerusform>Todas (%n canciones)</numerusform>
        </translation>
    </message>
    <message>
        <source>All (1 Video)</source>
        <translation>Todos (1 vídeo)</translation>
    </message>
    <message numerus="yes">
        <source>All (%n Videos)</source>
        <translation>
            <numerusform>Todos (%n vídeo)</numerusform>
            <numerusform>Todos (%n vídeos)</numerusform>
        </translation>
    </message>
    <message>
        <source>No music found.</source>
        <translation>No se ha encontrado música.</translation>
    </message>
    <message>
        <source>Building lists...</source>
        <translation>Creando las listas...</translation>
    </message>
    <message>
        <source>Selected: %1 of %2</source>
        <translation>Seleccionado: %1 de %2</translation>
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
        <translation>%1 de %2, %3/s, quedan %4</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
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
        <translation>Copiando archivos... %1 de %2</translation>
    </message>
    <message>
        <source>%1 on the iPod</source>
        <translation>%1 en el iPod</translation>
    </message>
    <message>
        <source>%1 at the destination</source>
        <translation>%1 en el destino</translation>
    </message>
    <message numerus="yes">
        <source>Copied %n files (%1), skipped %2 existing, %3 failed</source>
        <translation>
            <numerusform>%n archivo copiado (%1), %2 existentes omitidos, %3 con error</numerusform>
            <numerusform>%n archivos copiados (%1), %2 existentes omitidos, %3 con error</numerusform>
        </translation>
    </message>
    <message>
        <source>, %1 not copied</source>
        <translation>, %1 sin copiar</translation>
    </message>
    <message numerus="yes">
        <source>, %n playlists</source>
        <translation>
            <numerusform>, %n lista de reproducción</numerusform>
            <numerusform>, %n listas de reproducción</numerusform>
        </translation>
    </message>
    <message>
        <source>, %1 tagged</source>
        <translation>, %1 con etiquetas</translation>
    </message>
    <message numerus="yes">
        <source>, %n covers</source>
        <translation>
            <numerusform>, %n portada</numerusform>
            <numerusform>, %n portadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n files kept their own tags</source>
        <translation>
            <numerusform>, %n archivo conservó sus propias etiquetas</numerusform>
            <numerusform>, %n archivos conservaron sus propias etiquetas</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1: %2, %3</translation>
    </message>
    <message>
        <source>There is not enough space on drive %1 to copy all<byte value="xd"/>of the selected files. Copy as much as possible?</source>
        <translation>No hay espacio suficiente en la unidad %1 para copiar todos<byte value="xd"/>los archivos seleccionados. ¿Copiar todo lo posible?</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Espere, por favor...</translation>
    </message>
    <message>
        <source>Copy completed!</source>
        <translation>¡Copia terminada!</translation>
    </message>
    <message>
        <source>Are you sure you want to quit?</source>
        <translation>¿Seguro que quiere salir?</translation>
    </message>
    <message>
        <source>File not found: %1 on the iPod</source>
        <translation>No se encuentra el archivo: %1 en el iPod</translation>
    </message>
    <message>
        <source>Path not found: %1 on the iPod</source>
        <translation>No se encuentra la ruta: %1 en el iPod</translation>
    </message>
    <message>
        <source>Unable to read file: %1 on the iPod</source>
        <translation>No se puede leer el archivo: %1 en el iPod</translation>
    </message>
    <message>
        <source>Path not found: %1 at the destination</source>
        <translation>No se encuentra la ruta: %1 en el destino</translation>
    </message>
    <message>
        <source>Unable to create folder: %1 at the destination</source>
        <translation>No se puede crear la carpeta: %1 en el destino</translation>
    </message>
    <message>
        <source>Unable to create file: %1 at the destination</source>
        <translation>No se puede crear el archivo: %1 en el destino</translation>
    </message>
    <message>
        <source>This drive is full.</source>
        <translation>Esta unidad está llena.</translation>
    </message>
    <message>
        <source>Unable to write file: %1 at the destination</source>
        <translation>No se puede escribir el archivo: %1 en el destino</translation>
    </message>
    <message>
        <source>&amp;Copy to destination</source>
        <translation>&amp;Copiar al destino</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>The iPod was disconnected. Plug it in again and choose Retry, or choose Cancel.</source>
        <translation>El iPod se ha desconectado. Vuelva a conectarlo y elija «Reintentar», o elija «Cancelar».</translation>
    </message>
    <message>
        <source>Waiting for the iPod to be plugged in again...</source>
        <translation>Esperando a que se vuelva a conectar el iPod...</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir carpeta</translation>
    </message>
</context>
<context>
    <name>DestinationCheck</name>
    <message>
        <source>Please specify a destination path.</source>
        <translation>Indique una ruta de destino.</translation>
    </message>
    <message>
        <source>Please choose a destination outside the iPod.</source>
        <translation>Elija un destino fuera del iPod.</translation>
    </message>
    <message>
        <source>The destination folder is read-only.</source>
        <translation>La carpeta de destino es de solo lectura.</translation>
    </message>
    <message>
        <source>Unable to create folder.</source>
        <translation>No se puede crear la carpeta.</translation>
    </message>
    <message>
        <source>Invalid destination path.</source>
        <translation>La ruta de destino no es válida.</translation>
    </message>
    <message>
        <source>Destination folder does not exist. Create?</source>
        <translation>La carpeta de destino no existe. ¿Crearla?</translation>
    </message>
</context>
<context>
    <name>DeviceWatcher</name>
    <message>
        <source>No device service knows %1.</source>
        <translation>Ningún servicio de dispositivos conoce %1.</translation>
    </message>
    <message>
        <source>The iPod is no longer connected.</source>
        <translation>El iPod ya no está conectado.</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
    <message>
        <source>The copy is not the size of the iPod&apos;s file</source>
        <translation>La copia no tiene el tamaño del archivo del iPod</translation>
    </message>
    <message>
        <source>The file grew while it was copied</source>
        <translation>El archivo creció mientras se copiaba</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Error %1: %2</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Desbordamiento</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>El subíndice está fuera del intervalo</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>No coinciden los tipos</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Nombre o número de archivo incorrecto</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>No se encuentra el archivo</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>Error de E/S del dispositivo</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>El archivo ya existe</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disco lleno</translation>
    </message>
    <message>
        <source>Input past end of file</source>
        <translation>Lectura más allá del final del archivo</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permiso denegado</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Error de acceso a la ruta o al archivo</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>No se encuentra la ruta</translation>
    </message>
    <message>
        <source>Application-defined or object-defined error</source>
        <translation>Error definido por la aplicación o por el objeto</translation>
    </message>
</context>
<context>
    <name>FilterTabs</name>
    <message>
        <source>All Files</source>
        <translation>Todos los archivos</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Quillet Help</source>
        <translation>Ayuda de Quillet</translation>
    </message>
    <message>
        <source>Quillet copies music and video off an iPod onto this computer. It only ever reads the iPod: nothing on it is changed.</source>
        <translation>Quillet copia música y vídeos de un iPod a este ordenador. Solo lee el iPod: no cambia nada en él.</translation>
    </message>
    <message>
        <source>Copying songs</source>
        <translation>Copiar canciones</translation>
    </message>
    <message>
        <source>Plug the iPod in. Quillet finds it when it is mounted and shows it under &lt;b&gt;Select an iPod&lt;/b&gt;; with several iPods, choose one there.</source>
        <translation>Conecte el iPod. Quillet lo encuentra cuando está montado y lo muestra en &lt;b&gt;Elija un iPod&lt;/b&gt;; si hay varios iPod, elija uno allí.</translation>
    </message>
    <message>
        <source>Tick what you want in the lists: an artist ticks all of its albums, an album all of its songs. The tabs show all files, audio only or video only; &lt;b&gt;Search&lt;/b&gt; (Ctrl+F) narrows the lists to what matches its text, and &lt;b&gt;Clear&lt;/b&gt; brings the whole library back.</source>
        <translation>Marque en las listas lo que quiera: un artista marca todos sus álbumes, un álbum todas sus canciones. Las pestañas muestran todos los archivos, solo audio o solo vídeo; &lt;b&gt;Buscar&lt;/b&gt; (Ctrl+F) reduce las listas a lo que coincide con su texto, y &lt;b&gt;Limpiar&lt;/b&gt; devuelve toda la biblioteca.</translation>
    </message>
    <message>
        <source>Choose the &lt;b&gt;Destination&lt;/b&gt; folder, how the copies are sorted into folders (&lt;b&gt;Sort by Folders&lt;/b&gt;) and what their file names hold (&lt;b&gt;Include in Filename&lt;/b&gt;).</source>
        <translation>Elija la carpeta de &lt;b&gt;Destino&lt;/b&gt;, cómo se ordenan las copias en carpetas (&lt;b&gt;Ordenar en carpetas&lt;/b&gt;) y qué contienen sus nombres de archivo (&lt;b&gt;Incluir en el nombre&lt;/b&gt;).</translation>
    </message>
    <message>
        <source>Press &lt;b&gt;Copy to Destination&lt;/b&gt; (Ctrl+Return). The same button cancels a copy that is running.</source>
        <translation>Pulse &lt;b&gt;Copiar al destino&lt;/b&gt; (Ctrl+Intro). El mismo botón cancela una copia en curso.</translation>
    </message>
    <message>
        <source>A right click on a song offers a preview. &lt;b&gt;Save playlists&lt;/b&gt; also writes the iPod&apos;s playlists as M3U8 files; &lt;b&gt;Write tags&lt;/b&gt; writes the iPod&apos;s song information and covers into the copied files.</source>
        <translation>Un clic derecho en una canción ofrece una vista previa. &lt;b&gt;Guardar listas&lt;/b&gt; también escribe las listas de reproducción del iPod como archivos M3U8; &lt;b&gt;Escribir etiquetas&lt;/b&gt; escribe la información de las canciones y las portadas del iPod en los archivos copiados.</translation>
    </message>
    <message>
        <source>Which iPods work</source>
        <translation>Qué iPod sirven</translation>
    </message>
    <message>
        <source>Every iPod that mounts as a USB drive: the iPod classic, nano, mini and shuffle, and the earlier iPods with a click wheel. An iPhone or an iPod touch does not mount as a drive and cannot be read.</source>
        <translation>Todo iPod que se monta como unidad USB: el iPod classic, nano, mini y shuffle, y los primeros iPod con rueda de clic. Un iPhone o un iPod touch no se monta como unidad y no se puede leer.</translation>
    </message>
    <message>
        <source>&amp;ldquo;No compatible iPod detected.&amp;rdquo;</source>
        <translation>&amp;laquo;No se ha detectado ningún iPod compatible.&amp;raquo;</translation>
    </message>
    <message>
        <source>Check that the iPod is connected and shows up as a drive in the file manager. If it is listed there but not opened, open it once: Quillet sees it when it is mounted.</source>
        <translation>Compruebe que el iPod está conectado y aparece como unidad en el gestor de archivos. Si aparece allí pero no está abierto, ábralo una vez: Quillet lo ve cuando está montado.</translation>
    </message>
    <message>
        <source>If it does not show up at all, turn on &lt;i&gt;Enable disk use&lt;/i&gt; for it in iTunes or Finder on the computer it syncs with, and try another cable or port.</source>
        <translation>Si no aparece en absoluto, active &lt;i&gt;Activar uso como disco&lt;/i&gt; para él en iTunes o en el Finder del ordenador con el que se sincroniza, y pruebe otro cable u otro puerto.</translation>
    </message>
    <message>
        <source>An iPod formatted on a Mac (HFS+) needs the system&apos;s HFS+ support to be mounted.</source>
        <translation>Un iPod formateado en un Mac (HFS+) necesita la compatibilidad HFS+ del sistema para montarse.</translation>
    </message>
    <message>
        <source>A copy of an iPod in a folder, or an iPod mounted elsewhere, opens with &lt;tt&gt;quillet FOLDER&lt;/tt&gt; or &lt;tt&gt;quillet --device FOLDER&lt;/tt&gt;.</source>
        <translation>Una copia de un iPod en una carpeta, o un iPod montado en otro lugar, se abre con &lt;tt&gt;quillet CARPETA&lt;/tt&gt; o &lt;tt&gt;quillet --device CARPETA&lt;/tt&gt;.</translation>
    </message>
    <message>
        <source>&amp;ldquo;Error loading iPod.&amp;rdquo;</source>
        <translation>&amp;laquo;Error al cargar el iPod.&amp;raquo;</translation>
    </message>
    <message>
        <source>The iPod went away while it was read, or its music database is missing. Plug it in again and choose it once more.</source>
        <translation>El iPod se desconectó mientras se leía, o falta su base de datos de música. Vuelva a conectarlo y elíjalo otra vez.</translation>
    </message>
</context>
<context>
    <name>IPodChooser</name>
    <message>
        <source>%1 (not mounted)</source>
        <translation>%1 (sin montar)</translation>
    </message>
    <message>
        <source>No compatible iPod detected.</source>
        <translation>No se ha detectado ningún iPod compatible.</translation>
    </message>
    <message>
        <source>The iPod was removed.</source>
        <translation>Se ha quitado el iPod.</translation>
    </message>
    <message>
        <source>It is now safe to unplug the iPod.</source>
        <translation>Ya puede desconectar el iPod con seguridad.</translation>
    </message>
</context>
<context>
    <name>LibraryLoad</name>
    <message>
        <source>Error loading iPod.</source>
        <translation>Error al cargar el iPod.</translation>
    </message>
    <message>
        <source>Also found 1 song that the iPod&apos;s database does not list.</source>
        <translation>Se encontró además 1 canción que la base de datos del iPod no incluye.</translation>
    </message>
    <message>
        <source>Also found %1 songs that the iPod&apos;s database does not list.</source>
        <translation>Se encontraron además %1 canciones que la base de datos del iPod no incluye.</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could be read only in part: 1 song from the database, %1 from their files.</source>
        <translation>La base de datos del iPod solo se pudo leer en parte: 1 canción de la base de datos, %1 de sus archivos.</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could be read only in part: %1 songs from the database, %2 from their files.</source>
        <translation>La base de datos del iPod solo se pudo leer en parte: %1 canciones de la base de datos, %2 de sus archivos.</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could not be used: the songs were read from their files.</source>
        <translation>No se pudo usar la base de datos del iPod: las canciones se leyeron de sus archivos.</translation>
    </message>
</context>
<context>
    <name>Loading</name>
    <message>
        <source>Please wait...</source>
        <translation>Espere, por favor...</translation>
    </message>
    <message>
        <source>Loading music... %1%</source>
        <translation>Cargando música... %1%</translation>
    </message>
    <message>
        <source>The iPod&apos;s database could not be read.</source>
        <translation>No se ha podido leer la base de datos del iPod.</translation>
    </message>
</context>
<context>
    <name>MessageBoxPrompter</name>
    <message>
        <source>Select a destination folder:</source>
        <translation>Elija una carpeta de destino:</translation>
    </message>
</context>
<context>
    <name>Overwrite</name>
    <message>
        <source>File already exists: &quot;%1&quot;. Replace it?</source>
        <translation>El archivo ya existe: «%1». ¿Reemplazarlo?</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>SplitterHandle</name>
    <message>
        <source>Boundary between artists and albums</source>
        <translation>Límite entre artistas y álbumes</translation>
    </message>
    <message>
        <source>Boundary between albums and songs</source>
        <translation>Límite entre álbumes y canciones</translation>
    </message>
</context>
<context>
    <name>WindowMenuBar</name>
    <message>
        <source>&amp;Copy to Destination</source>
        <translation>&amp;Copiar al destino</translation>
    </message>
</context>
<context>
    <name>quillet::Form1</name>
    <message>
        <source>Select an iPod:</source>
        <translation>Elija un iPod:</translation>
    </message>
    <message>
        <source>Select an iPod</source>
        <translation>Elija un iPod</translation>
    </message>
    <message>
        <source>E&amp;ject</source>
        <translation>E&amp;xpulsar</translation>
    </message>
    <message>
        <source>Select Music:</source>
        <translation>Elija la música:</translation>
    </message>
    <message>
        <source>Search:</source>
        <translation>Buscar:</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Limpiar</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Artists</source>
        <translation>Artistas</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Álbumes</translation>
    </message>
    <message>
        <source>Songs</source>
        <translation>Canciones</translation>
    </message>
    <message>
        <source>Sort by Folders:</source>
        <translation>Ordenar en carpetas:</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artista</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Álbum</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Género</translation>
    </message>
    <message>
        <source>Puts each song under a folder named after its genre, above the artist and album folders</source>
        <translation>Pone cada canción en una carpeta con el nombre de su género, por encima de las carpetas de artista y álbum</translation>
    </message>
    <message>
        <source>Include in Filename:</source>
        <translation>Incluir en el nombre:</translation>
    </message>
    <message>
        <source>Track #</source>
        <translation>N.º de pista</translation>
    </message>
    <message>
        <source>Artist folders</source>
        <translation>Carpetas de artista</translation>
    </message>
    <message>
        <source>Album folders</source>
        <translation>Carpetas de álbum</translation>
    </message>
    <message>
        <source>Artist in file names</source>
        <translation>Artista en los nombres de archivo</translation>
    </message>
    <message>
        <source>Album in file names</source>
        <translation>Álbum en los nombres de archivo</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Destino:</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Browse for a destination folder</source>
        <translation>Buscar una carpeta de destino</translation>
    </message>
    <message>
        <source>Save playlists</source>
        <translation>Guardar listas</translation>
    </message>
    <message>
        <source>Writes each of the iPod&apos;s playlists as an M3U8 file into a &quot;Playlists&quot; folder in the destination, listing the songs of this copy that belong to it.</source>
        <translation>Escribe cada lista de reproducción del iPod como archivo M3U8 en una carpeta «Playlists» del destino, con las canciones de esta copia que pertenecen a ella.</translation>
    </message>
    <message>
        <source>Write tags</source>
        <translation>Escribir etiquetas</translation>
    </message>
    <message>
        <source>Writes the iPod&apos;s song information and covers into the copied files. The iPod itself is never changed.</source>
        <translation>Escribe la información de las canciones y las portadas del iPod en los archivos copiados. El iPod en sí nunca se modifica.</translation>
    </message>
    <message>
        <source>&amp;Copy to Destination</source>
        <translation>&amp;Copiar al destino</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Full name of the current song</source>
        <translation>Nombre completo de la canción actual</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>&amp;Preview...</source>
        <translation>&amp;Vista previa...</translation>
    </message>
    <message>
        <source>File not found: &quot;%1&quot;</source>
        <translation>No se encuentra el archivo: «%1»</translation>
    </message>
    <message>
        <source>The preview cannot start: %1</source>
        <translation>La vista previa no puede empezar: %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist yet: a copy into it makes it.</source>
        <translation>La carpeta «%1» aún no existe: una copia en ella la crea.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be opened: the desktop has no program to show it.</source>
        <translation>No se ha podido abrir la carpeta «%1»: el escritorio no tiene ningún programa para mostrarla.</translation>
    </message>
</context>
<context>
    <name>quillet::HelpWindow</name>
    <message>
        <source>Quillet Help</source>
        <translation>Ayuda de Quillet</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
</context>
<context>
    <name>quillet::OverwriteDialog</name>
    <message>
        <source>Overwrite File</source>
        <translation>Sobrescribir archivo</translation>
    </message>
    <message>
        <source>Do the same for all files</source>
        <translation>Hacer lo mismo con todos los archivos</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Reemplazar</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Omitir</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Show &amp;Details...</source>
        <translation>Mostrar &amp;detalles...</translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation>Mostrar detalles</translation>
    </message>
    <message>
        <source>Hide &amp;Details...</source>
        <translation>Ocultar &amp;detalles...</translation>
    </message>
    <message>
        <source>The whole path</source>
        <translation>La ruta completa</translation>
    </message>
</context>
<context>
    <name>quillet::PreviewWindow</name>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>Portada</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Error %1: %2</translation>
    </message>
</context>
<context>
    <name>quillet::SongColumns</name>
    <message>
        <source>#</source>
        <translation>N.º</translation>
    </message>
    <message>
        <source>&amp;Track Number</source>
        <translation>Número de &amp;pista</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>&amp;Duration</source>
        <translation>&amp;Duración</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>&amp;Size</source>
        <translation>&amp;Tamaño</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
</context>
<context>
    <name>quillet::WindowMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>&amp;Abrir la carpeta de destino</translation>
    </message>
    <message>
        <source>&amp;Eject iPod</source>
        <translation>E&amp;xpulsar el iPod</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>Quillet &amp;Help</source>
        <translation>A&amp;yuda de Quillet</translation>
    </message>
    <message>
        <source>&amp;About Quillet</source>
        <translation>A&amp;cerca de Quillet</translation>
    </message>
</context>
</TS>
