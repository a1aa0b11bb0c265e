<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Program icon</source>
        <translation>Programmsymbol</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Joins PDF documents and pictures into one PDF document.</source>
        <translation>Fügt PDF-Dokumente und Bilder zu einem PDF-Dokument zusammen.</translation>
    </message>
</context>
<context>
    <name>AddFolderDialog</name>
    <message>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Select folder:</source>
        <translation>Ordner auswählen:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Include subfolder(s)</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>Support * and ? wide char</source>
        <translation>Platzhalter * und ? sind erlaubt</translation>
    </message>
    <message>
        <source>Please select a folder.</source>
        <translation>Bitte wählen Sie einen Ordner aus.</translation>
    </message>
</context>
<context>
    <name>AppFolders</name>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>BookmarkOptionsPage</name>
    <message>
        <source>Bookmark</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Create bookmark to the output PDF file</source>
        <translation>Lesezeichen in der ausgegebenen PDF-Datei anlegen</translation>
    </message>
    <message>
        <source>PDF file with &amp;no bookmark</source>
        <translation>PDF-Datei &amp;ohne Lesezeichen</translation>
    </message>
    <message>
        <source>I&amp;gnore</source>
        <translation>&amp;Ignorieren</translation>
    </message>
    <message>
        <source>&amp;Use file name as bookmark</source>
        <translation>&amp;Dateinamen als Lesezeichen verwenden</translation>
    </message>
    <message>
        <source>Rem&amp;ove extension name</source>
        <translation>Dateiendung ent&amp;fernen</translation>
    </message>
    <message>
        <source>&amp;Image file</source>
        <translation>&amp;Bilddatei</translation>
    </message>
    <message>
        <source>Igno&amp;re</source>
        <translation>Igno&amp;rieren</translation>
    </message>
    <message>
        <source>U&amp;se file name as bookmark</source>
        <translation>Dateinamen als &amp;Lesezeichen verwenden</translation>
    </message>
    <message>
        <source>Use &amp;file name as root bookmark</source>
        <translation>Dateinamen als oberstes Lesezeichen &amp;verwenden</translation>
    </message>
    <message>
        <source>&amp;Collapse top level bookmarks</source>
        <translation>Lesezeichen der obersten Ebene &amp;zuklappen</translation>
    </message>
    <message>
        <source>Bookmarks are not added when a file in the list has its pages mixed or repeated.</source>
        <translation>Lesezeichen werden nicht angelegt, wenn die Seiten einer Datei der Liste gemischt oder wiederholt werden.</translation>
    </message>
    <message>
        <source>&amp;Keep the files&apos; own bookmarks</source>
        <translation>&amp;Eigene Lesezeichen der Dateien behalten</translation>
    </message>
    <message>
        <source>Each file&apos;s bookmarks go with its pages, nested under the file&apos;s bookmark when it has one, also when pages are mixed or repeated.</source>
        <translation>Die Lesezeichen jeder Datei wandern mit ihren Seiten, unter dem Lesezeichen der Datei, wenn es eines gibt, auch wenn Seiten gemischt oder wiederholt werden.</translation>
    </message>
    <message>
        <source>Add a con&amp;tents page</source>
        <translation>In&amp;haltsverzeichnis hinzufügen</translation>
    </message>
    <message>
        <source>A list of the files at the front of the output, each with the page it starts on.</source>
        <translation>Eine Liste der Dateien am Anfang der Ausgabe, jede mit der Seite, auf der sie beginnt.</translation>
    </message>
</context>
<context>
    <name>FileListModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Merge Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>FileProbe</name>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file (a pipe, socket or device)</source>
        <translation>es ist keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)</translation>
    </message>
    <message>
        <source>the document has no page</source>
        <translation>das Dokument hat keine Seite</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Nicht lesbar: %1</translation>
    </message>
    <message>
        <source>Failed to add PDF documents! Error code:100</source>
        <translation>PDF-Dokumente konnten nicht hinzugefügt werden! Fehlercode:100</translation>
    </message>
</context>
<context>
    <name>FolderSearch</name>
    <message>
        <source>Are you sure you want to search &quot;%1&quot; in &quot;%2&quot; now?</source>
        <translation>Möchten Sie jetzt in „%2“ nach „%1“ suchen?</translation>
    </message>
    <message>
        <source>(All Image Files)</source>
        <translation>(Alle Bilddateien)</translation>
    </message>
    <message>
        <source>(All Supported Files)</source>
        <translation>(Alle unterstützten Dateien)</translation>
    </message>
</context>
<context>
    <name>FolderSearchDialog</name>
    <message>
        <source>Searching PDF Documents...</source>
        <translation>PDF-Dokumente werden gesucht...</translation>
    </message>
    <message>
        <source>Search in progress</source>
        <translation>Suche läuft</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Please wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Durchsuche</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird beendet...</translation>
    </message>
</context>
<context>
    <name>GeneralOptionsPage</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Prompt me when the output file already exists</source>
        <translation>Nachfragen, wenn die Ausgabedatei schon existiert</translation>
    </message>
    <message>
        <source>Prompt me after merging successfully</source>
        <translation>Nach erfolgreichem Zusammenführen nachfragen</translation>
    </message>
</context>
<context>
    <name>ImageOptionsPage</name>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>&amp;Take only the first image of a multi-page TIFF</source>
        <translation>Von mehrseitigen TIFF-Dateien nur das &amp;erste Bild übernehmen</translation>
    </message>
    <message>
        <source>&amp;Default DPI</source>
        <translation>&amp;Standardauflösung (DPI)</translation>
    </message>
</context>
<context>
    <name>LayoutOptionsPage</name>
    <message>
        <source>Page Layout</source>
        <translation>Seitenanordnung</translation>
    </message>
    <message>
        <source>Page Scale</source>
        <translation>Seitenskalierung</translation>
    </message>
    <message>
        <source>Enlarge the output page size</source>
        <translation>Ausgabeseite vergrößern</translation>
    </message>
    <message>
        <source>Reduce the source page size</source>
        <translation>Quellseiten verkleinern</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset margins</source>
        <translation>Ränder zurücksetzen</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Reihenfolge</translation>
    </message>
    <message>
        <source>Hori&amp;zontal</source>
        <translation>Hori&amp;zontal</translation>
    </message>
    <message>
        <source>Ve&amp;rtical</source>
        <translation>Ve&amp;rtikal</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>left</source>
        <translation>links</translation>
    </message>
    <message>
        <source>centre</source>
        <translation>mittig</translation>
    </message>
    <message>
        <source>right</source>
        <translation>rechts</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Num/Pre Pa&amp;ge:</source>
        <translation>Seiten pro &amp;Blatt:</translation>
    </message>
    <message>
        <source>Page Size:</source>
        <translation>Seitengröße:</translation>
    </message>
    <message>
        <source>Gutter X:</source>
        <translation>Abstand X:</translation>
    </message>
    <message>
        <source>Gutter Y:</source>
        <translation>Abstand Y:</translation>
    </message>
    <message>
        <source>Scale Page to</source>
        <translation>Seiten skalieren auf</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>Ränder</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Oben:</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>Unten:</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Links:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Rechts:</translation>
    </message>
</context>
<context>
    <name>LayoutSketch</name>
    <message>
        <source>Page layout preview</source>
        <translation>Vorschau der Seitenanordnung</translation>
    </message>
</context>
<context>
    <name>LinkLabel</name>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
</context>
<context>
    <name>ListColumns</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Gesperrt</translation>
    </message>
    <message>
        <source>Unlocked</source>
        <translation>Entsperrt</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Total %1 Items</source>
        <translation>Einträge insgesamt: %1</translation>
    </message>
    <message>
        <source>Files to merge</source>
        <translation>Zusammenzuführende Dateien</translation>
    </message>
    <message>
        <source>Add files with the buttons above, or drop them here</source>
        <translation>Fügen Sie Dateien mit den Schaltflächen oben hinzu oder ziehen Sie sie hierher</translation>
    </message>
    <message>
        <source>Output Preview</source>
        <translation>Vorschau der Ausgabe</translation>
    </message>
    <message>
        <source>Page preview</source>
        <translation>Seitenvorschau</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Page number</source>
        <translation>Seitennummer</translation>
    </message>
    <message>
        <source>Page count</source>
        <translation>Seitenzahl</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenführen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Add Files</source>
        <translation>Dateien &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Add Files from &amp;Folder</source>
        <translation>Dateien aus Ord&amp;ner hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Re&amp;move All</source>
        <translation>&amp;Alle entfernen</translation>
    </message>
    <message>
        <source>&amp;Open File</source>
        <translation>Datei ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open File Lo&amp;cation</source>
        <translation>Im &amp;Dateimanager zeigen</translation>
    </message>
    <message>
        <source>&amp;Import List</source>
        <translation>Liste &amp;importieren</translation>
    </message>
    <message>
        <source>&amp;Export List</source>
        <translation>Liste e&amp;xportieren</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>&amp;Aktion</translation>
    </message>
    <message>
        <source>Move &amp;First</source>
        <translation>Ganz nach &amp;oben</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach o&amp;ben</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Move Las&amp;t</source>
        <translation>Ganz nach u&amp;nten</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Passwort</translation>
    </message>
    <message>
        <source>Merge &amp;Method...</source>
        <translation>Zusammenführungs&amp;methode...</translation>
    </message>
    <message>
        <source>Me&amp;rge</source>
        <translation>&amp;Zusammenführen</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Optionen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Web Site</source>
        <translation>&amp;Website</translation>
    </message>
    <message>
        <source>Support &amp;Page</source>
        <translation>&amp;Support-Seite</translation>
    </message>
    <message>
        <source>Support &amp;E-mail</source>
        <translation>Support-&amp;E-Mail</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add Files from Folder</source>
        <translation>Dateien aus Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Enter Password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Merge Method</source>
        <translation>Zusammenführungsmethode</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Remove A&amp;ll</source>
        <translation>A&amp;lle entfernen</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>Alle &amp;auswählen</translation>
    </message>
    <message>
        <source>&amp;Merge Method</source>
        <translation>Zusammenführungs&amp;methode</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Nach o&amp;ben</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Item count</source>
        <translation>Anzahl der Einträge</translation>
    </message>
    <message>
        <source>Item Selet</source>
        <translation>Ausgewählte Datei</translation>
    </message>
    <message>
        <source> [Properties] </source>
        <translation> [Eigenschaften] </translation>
    </message>
    <message>
        <source> [Security] </source>
        <translation> [Sicherheit] </translation>
    </message>
    <message>
        <source> [Bookmark] </source>
        <translation> [Lesezeichen] </translation>
    </message>
    <message>
        <source> [Page Number] </source>
        <translation> [Seitenzahl] </translation>
    </message>
    <message>
        <source>[View]</source>
        <translation>[Anzeige]</translation>
    </message>
    <message>
        <source> [Add Page] </source>
        <translation> [Füllseite] </translation>
    </message>
    <message>
        <source> [Image DPI:1000] </source>
        <translation> [Bild-DPI:1000] </translation>
    </message>
    <message>
        <source> [Page layout:100%]    </source>
        <translation> [Seitenanordnung:100%]    </translation>
    </message>
    <message>
        <source>Selected file</source>
        <translation>Ausgewählte Datei</translation>
    </message>
    <message>
        <source>Document properties</source>
        <translation>Dokumenteigenschaften</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Page numbers</source>
        <translation>Seitenzahlen</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Padding page</source>
        <translation>Füllseite</translation>
    </message>
    <message>
        <source>Image resolution</source>
        <translation>Bildauflösung</translation>
    </message>
    <message>
        <source>Page layout</source>
        <translation>Seitenanordnung</translation>
    </message>
    <message>
        <source>[Image DPI: %1]</source>
        <translation>[Bild-DPI: %1]</translation>
    </message>
    <message>
        <source>[Page layout: %1]</source>
        <translation>[Seitenanordnung: %1]</translation>
    </message>
    <message>
        <source>[Page Scale: %1%]</source>
        <translation>[Skalierung: %1%]</translation>
    </message>
    <message>
        <source>All Supported Files</source>
        <translation>Alle unterstützten Dateien</translation>
    </message>
    <message>
        <source>PDF Files</source>
        <translation>PDF-Dateien</translation>
    </message>
    <message>
        <source>Image Files</source>
        <translation>Bilddateien</translation>
    </message>
    <message>
        <source>Are you sure you want to remove all items?</source>
        <translation>Möchten Sie wirklich alle Einträge entfernen?</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Are you sure you want to quit the program?</source>
        <translation>Möchten Sie das Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>PDF lists</source>
        <translation>PDF-Listen</translation>
    </message>
    <message>
        <source>Import List</source>
        <translation>Liste importieren</translation>
    </message>
    <message>
        <source>The list file &quot;%1&quot; cannot be read.</source>
        <translation>Die Listendatei „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>New File List</source>
        <translation>Neue Dateiliste</translation>
    </message>
    <message>
        <source>Export List</source>
        <translation>Liste exportieren</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>The list file &quot;%1&quot; cannot be written.</source>
        <translation>Die Listendatei „%1“ kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>%1 Do you want to enter its password now?</source>
        <translation>%1 Möchten Sie jetzt das Passwort eingeben?</translation>
    </message>
    <message>
        <source>The list is empty: add the files to merge first.</source>
        <translation>Die Liste ist leer: Fügen Sie zuerst die zusammenzuführenden Dateien hinzu.</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Do you want to see them in the list?</source>
        <translation>Möchten Sie sie in der Liste sehen?</translation>
    </message>
    <message>
        <source>Do you want to open the folder of the output?</source>
        <translation>Möchten Sie den Ordner der Ausgabedatei öffnen?</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Your options could not be saved to %1: %2.
They are lost when the program ends.</source>
        <translation>Ihre Optionen konnten nicht in %1 gespeichert werden: %2.
Sie gehen verloren, wenn das Programm beendet wird.</translation>
    </message>
    <message>
        <source>Recent &amp;Lists</source>
        <translation>&amp;Zuletzt verwendete Listen</translation>
    </message>
    <message>
        <source>No recent lists</source>
        <translation>Keine zuletzt verwendeten Listen</translation>
    </message>
    <message>
        <source>&amp;Clear Recent Lists</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>The list file &quot;%1&quot; no longer exists.</source>
        <translation>Die Listendatei „%1“ existiert nicht mehr.</translation>
    </message>
</context>
<context>
    <name>MergeMethod</name>
    <message>
        <source>Whole</source>
        <translation>Ganz</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Bereich:</translation>
    </message>
    <message>
        <source>Mix every:</source>
        <translation>Mischen je:</translation>
    </message>
    <message>
        <source>Reverse mix every:</source>
        <translation>Umgekehrt mischen je:</translation>
    </message>
    <message>
        <source>-Reverse page</source>
        <translation>-Seiten umgekehrt</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
</context>
<context>
    <name>MergeMethodDialog</name>
    <message>
        <source>Merge Method</source>
        <translation>Zusammenführungsmethode</translation>
    </message>
    <message>
        <source>&amp;Whole</source>
        <translation>&amp;Ganze Datei</translation>
    </message>
    <message>
        <source>&amp;Range</source>
        <translation>&amp;Bereich</translation>
    </message>
    <message>
        <source>&amp;Mix</source>
        <translation>&amp;Mischen</translation>
    </message>
    <message>
        <source>Reverse mi&amp;x</source>
        <translation>&amp;Umgekehrt mischen</translation>
    </message>
    <message>
        <source>Re&amp;peat</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Pa&amp;ges (for example 3,10,12-15; -1 is the last page):</source>
        <translation>&amp;Seiten (zum Beispiel 3,10,12-15; -1 ist die letzte Seite):</translation>
    </message>
    <message>
        <source>Page Range</source>
        <translation>Seitenbereich</translation>
    </message>
    <message>
        <source>Pages per &amp;turn:</source>
        <translation>Seiten &amp;pro Durchgang:</translation>
    </message>
    <message>
        <source>Pages per turn</source>
        <translation>Seiten pro Durchgang</translation>
    </message>
    <message>
        <source>Pages per t&amp;urn:</source>
        <translation>Seiten p&amp;ro Durchgang:</translation>
    </message>
    <message>
        <source>Pages per turn, reverse mix</source>
        <translation>Seiten pro Durchgang, umgekehrt mischen</translation>
    </message>
    <message>
        <source>Pages in re&amp;verse order</source>
        <translation>Seiten in umgek&amp;ehrter Reihenfolge</translation>
    </message>
    <message>
        <source>Mix takes pages from each mixed file in turn; Repeat puts the whole file again into every turn.</source>
        <translation>Mischen nimmt abwechselnd Seiten aus jeder gemischten Datei; Wiederholen fügt die ganze Datei in jeden Durchgang erneut ein.</translation>
    </message>
    <message>
        <source>this file has 1 page</source>
        <translation>diese Datei hat 1 Seite</translation>
    </message>
    <message>
        <source>this file has %1 pages</source>
        <translation>diese Datei hat %1 Seiten</translation>
    </message>
    <message>
        <source>No page of this range is in the file: %1.</source>
        <translation>Keine Seite dieses Bereichs ist in der Datei: %1.</translation>
    </message>
    <message>
        <source>Pages beyond the file are left out: %1.</source>
        <translation>Seiten jenseits des Dateiendes werden ausgelassen: %1.</translation>
    </message>
    <message>
        <source>Please enter a valid page range.</source>
        <translation>Bitte geben Sie einen gültigen Seitenbereich ein.</translation>
    </message>
    <message>
        <source>Type the pages to take first, for example 3,10,12-15, or -1 for the last page.</source>
        <translation>Geben Sie zuerst die zu übernehmenden Seiten ein, zum Beispiel 3,10,12-15, oder -1 für die letzte Seite.</translation>
    </message>
</context>
<context>
    <name>MergeProgressDialog</name>
    <message>
        <source>Merging...</source>
        <translation>Zusammenführen...</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Error NO. %1

Failed to start work!</source>
        <translation>Fehler Nr. %1

Die Arbeit konnte nicht gestartet werden!</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation>Möchten Sie den Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>Stopping process, please wait...</source>
        <translation>Vorgang wird abgebrochen, bitte warten...</translation>
    </message>
</context>
<context>
    <name>MergeReport</name>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <source>Not merged: the merge was stopped</source>
        <translation>Nicht zusammengeführt: Das Zusammenführen wurde abgebrochen</translation>
    </message>
    <message>
        <source>Not merged: the range names no page of this file</source>
        <translation>Nicht zusammengeführt: Der Bereich nennt keine Seite dieser Datei</translation>
    </message>
    <message>
        <source>Not merged: no output was written</source>
        <translation>Nicht zusammengeführt: Es wurde keine Ausgabe geschrieben</translation>
    </message>
    <message>
        <source>Merge stopped.</source>
        <translation>Zusammenführen abgebrochen.</translation>
    </message>
    <message>
        <source>The merge finished.</source>
        <translation>Das Zusammenführen ist abgeschlossen.</translation>
    </message>
    <message>
        <source>No output was written.</source>
        <translation>Es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be merged</source>
        <translation>%1 von %2 Dateien konnten nicht zusammengeführt werden</translation>
    </message>
    <message>
        <source>1 file gave no page</source>
        <translation>1 Datei lieferte keine Seite</translation>
    </message>
    <message>
        <source>%1 files gave no page</source>
        <translation>%1 Dateien lieferten keine Seite</translation>
    </message>
    <message>
        <source>1 option was not applied</source>
        <translation>1 Option wurde nicht angewendet</translation>
    </message>
    <message>
        <source>%1 options were not applied</source>
        <translation>%1 Optionen wurden nicht angewendet</translation>
    </message>
    <message>
        <source>The output was written, but %1.</source>
        <translation>Die Ausgabe wurde geschrieben, aber %1.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>Not merged: %1</source>
        <translation>Nicht zusammengeführt: %1</translation>
    </message>
    <message>
        <source>No page taken from: %1</source>
        <translation>Keine Seite übernommen aus: %1</translation>
    </message>
</context>
<context>
    <name>MergeWorker</name>
    <message>
        <source>Merging file page: </source>
        <translation>Seite wird zusammengeführt: </translation>
    </message>
    <message>
        <source>Merged failed! Error code :</source>
        <translation>Zusammenführen fehlgeschlagen! Fehlercode </translation>
    </message>
    <message>
        <source>an input file could not be read, or changed while merging</source>
        <translation>eine Eingabedatei konnte nicht gelesen werden oder hat sich während des Zusammenführens geändert</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the PDF engine reported error %1</source>
        <translation>die PDF-Komponente meldete Fehler %1</translation>
    </message>
    <message>
        <source>Merged OK</source>
        <translation>Zusammengeführt</translation>
    </message>
    <message>
        <source>The merge failed unexpectedly; no output was written.</source>
        <translation>Das Zusammenführen ist unerwartet fehlgeschlagen; es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>Merging files...</source>
        <translation>Dateien werden zusammengeführt...</translation>
    </message>
    <message>
        <source>The list is empty: no output was written.</source>
        <translation>Die Liste ist leer: Es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>The PDF engine could not be started (error code 100); no output was written.</source>
        <translation>Die PDF-Komponente konnte nicht gestartet werden (Fehlercode 100); es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>The output was not protected: %1. No output was written.</source>
        <translation>Die Ausgabe wurde nicht geschützt: %1. Es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>Cannot write in the folder of %1: %2. No output was written.</source>
        <translation>Im Ordner von %1 kann nicht geschrieben werden: %2. Es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>The output %1 cannot be written: %2. No output was written.</source>
        <translation>Die Ausgabe %1 kann nicht geschrieben werden: %2. Es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>The output document could not be created; no output was written.</source>
        <translation>Das Ausgabedokument konnte nicht erstellt werden; es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>No page could be taken from the files in the list; no output was written.</source>
        <translation>Aus den Dateien der Liste konnte keine Seite übernommen werden; es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>Saving file...</source>
        <translation>Datei wird gespeichert...</translation>
    </message>
    <message>
        <source>%1. No output was written.</source>
        <translation>%1. Es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>The output %1 could not be written: %2. No output was written.</source>
        <translation>Die Ausgabe %1 konnte nicht geschrieben werden: %2. Es wurde keine Ausgabe geschrieben.</translation>
    </message>
    <message>
        <source>the file is locked: no password given opens it</source>
        <translation>die Datei ist gesperrt: Keines der angegebenen Passwörter öffnet sie</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>the document has no page</source>
        <translation>das Dokument hat keine Seite</translation>
    </message>
    <message>
        <source>no merge method is chosen for it</source>
        <translation>für sie ist keine Zusammenführungsmethode gewählt</translation>
    </message>
    <message>
        <source>the image resolution %1 is below 1 dot per inch</source>
        <translation>die Bildauflösung %1 liegt unter 1 Punkt pro Zoll</translation>
    </message>
    <message numerus="yes">
        <source>the range &quot;%1&quot; names no page of this %n-page document</source>
        <translation>
            <numerusform>der Bereich „%1“ nennt keine Seite dieses Dokuments mit %n Seite</numerusform>
            <numerusform>der Bereich „%1“ nennt keine Seite dieses Dokuments mit %n Seiten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OkCancelButtons</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>OptionStatusBar</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Option pages</source>
        <translation>Optionsseiten</translation>
    </message>
</context>
<context>
    <name>OutputPasses</name>
    <message>
        <source>Bookmarks were not added: they are never added when a file&apos;s pages are mixed or repeated.</source>
        <translation>Lesezeichen wurden nicht angelegt: Sie werden nie angelegt, wenn die Seiten einer Datei gemischt oder wiederholt werden.</translation>
    </message>
    <message>
        <source>error %1</source>
        <translation>Fehler %1</translation>
    </message>
    <message>
        <source>Bookmarks were not added</source>
        <translation>Lesezeichen wurden nicht angelegt</translation>
    </message>
    <message>
        <source>The document properties were not set</source>
        <translation>Die Dokumenteigenschaften wurden nicht gesetzt</translation>
    </message>
    <message>
        <source>%1 pages per sheet has no layout (use 2, 3, 4, 6, 9 or 16)</source>
        <translation>für %1 Seiten pro Blatt gibt es keine Anordnung (möglich sind 2, 3, 4, 6, 9 oder 16)</translation>
    </message>
    <message>
        <source>The pages were not put several to a sheet</source>
        <translation>Die Seiten wurden nicht zu mehreren auf ein Blatt gesetzt</translation>
    </message>
    <message>
        <source>No padding pages were added: the padding file %1 cannot be used: %2</source>
        <translation>Es wurden keine Füllseiten hinzugefügt: Die Fülldatei %1 kann nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>no padding file is chosen</source>
        <translation>es ist keine Fülldatei gewählt</translation>
    </message>
    <message>
        <source>the document has no page</source>
        <translation>das Dokument hat keine Seite</translation>
    </message>
    <message>
        <source>the margins and gutters leave no room for the pages</source>
        <translation>Ränder und Abstände lassen keinen Platz für die Seiten</translation>
    </message>
    <message>
        <source>a scale of %1% leaves nothing to see</source>
        <translation>bei einer Skalierung von %1% ist nichts zu sehen</translation>
    </message>
    <message>
        <source>a margin is negative</source>
        <translation>ein Rand ist negativ</translation>
    </message>
    <message>
        <source>The pages were not scaled</source>
        <translation>Die Seiten wurden nicht skaliert</translation>
    </message>
    <message>
        <source>Page numbers were not added</source>
        <translation>Seitenzahlen wurden nicht hinzugefügt</translation>
    </message>
    <message>
        <source>the font size %1 is too small</source>
        <translation>die Schriftgröße %1 ist zu klein</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one of the standard fonts</source>
        <translation>„%1“ ist keine der Standardschriften</translation>
    </message>
    <message>
        <source>the font &quot;%1&quot; is not installed or may not be embedded</source>
        <translation>die Schrift „%1“ ist nicht installiert oder darf nicht eingebettet werden</translation>
    </message>
    <message>
        <source>the merged document could not be selected (error %1)</source>
        <translation>das zusammengeführte Dokument konnte nicht ausgewählt werden (Fehler %1)</translation>
    </message>
    <message>
        <source>a password to open the document is asked for, but the open password is empty</source>
        <translation>ein Passwort zum Öffnen des Dokuments ist verlangt, aber das Öffnungspasswort ist leer</translation>
    </message>
    <message>
        <source>The output was not protected</source>
        <translation>Die Ausgabe wurde nicht geschützt</translation>
    </message>
    <message>
        <source>The viewer options were not set</source>
        <translation>Die Anzeigeoptionen wurden nicht gesetzt</translation>
    </message>
    <message>
        <source>Bookmarks named after the output and the files were not added: they are never added when a file&apos;s pages are mixed or repeated. The files&apos; own bookmarks were kept.</source>
        <translation>Lesezeichen mit den Namen der Ausgabe und der Dateien wurden nicht angelegt: Sie werden nie angelegt, wenn die Seiten einer Datei gemischt oder wiederholt werden. Die eigenen Lesezeichen der Dateien wurden behalten.</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Bookmarks and the contents page were not added</source>
        <translation>Lesezeichen und Inhaltsverzeichnis wurden nicht hinzugefügt</translation>
    </message>
    <message>
        <source>The contents page was not added</source>
        <translation>Das Inhaltsverzeichnis wurde nicht hinzugefügt</translation>
    </message>
</context>
<context>
    <name>PaddingOptionsPage</name>
    <message>
        <source>Page</source>
        <translation>Füllseite</translation>
    </message>
    <message>
        <source>Add a page for each document if the total page number for current PDF is ODD</source>
        <translation>Jedem Dokument mit ungerader Seitenzahl eine Seite anfügen</translation>
    </message>
    <message>
        <source>Add a Blank Page</source>
        <translation>Leere Seite anfügen</translation>
    </message>
    <message>
        <source>Add an existent file (PDF file)</source>
        <translation>Vorhandene Datei anfügen (PDF-Datei)</translation>
    </message>
    <message>
        <source>Padding PDF file</source>
        <translation>PDF-Fülldatei</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Please select a PDF file.</source>
        <translation>Bitte wählen Sie eine PDF-Datei aus.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>PDF File (*.pdf)</source>
        <translation>PDF-Datei (*.pdf)</translation>
    </message>
</context>
<context>
    <name>PageNumberOptionsPage</name>
    <message>
        <source>Page Number</source>
        <translation>Seitenzahl</translation>
    </message>
    <message>
        <source>Add page number to the output file</source>
        <translation>Seitenzahlen in die Ausgabedatei einfügen</translation>
    </message>
    <message>
        <source>Number type</source>
        <translation>Zahlenart</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Zahl</translation>
    </message>
    <message>
        <source>Roman number(IV)</source>
        <translation>Römische Zahl (IV)</translation>
    </message>
    <message>
        <source>Roman number(iv)</source>
        <translation>Römische Zahl (iv)</translation>
    </message>
    <message>
        <source>Left bottom</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Middle bottom</source>
        <translation>Unten mittig</translation>
    </message>
    <message>
        <source>Right bottom</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>EXAMPLE</source>
        <translation>BEISPIEL</translation>
    </message>
    <message>
        <source>Font sample</source>
        <translation>Schriftprobe</translation>
    </message>
    <message>
        <source>Page begin:</source>
        <translation>Erste Seite:</translation>
    </message>
    <message>
        <source>Page end:</source>
        <translation>Letzte Seite:</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Versatz:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>Präfix:</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Schrift:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
</context>
<context>
    <name>PageNumberSample</name>
    <message>
        <source>Page number preview</source>
        <translation>Vorschau der Seitenzahl</translation>
    </message>
</context>
<context>
    <name>PagePreview</name>
    <message>
        <source>%1 Do you want to enter its password now?</source>
        <translation>%1 Möchten Sie jetzt das Passwort eingeben?</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Sheet %1 of %2 of the output</source>
        <translation>Blatt %1 von %2 der Ausgabe</translation>
    </message>
    <message>
        <source>Page %1 of %2 of the output</source>
        <translation>Seite %1 von %2 der Ausgabe</translation>
    </message>
    <message>
        <source>Contents, page %1 of %2 of the output</source>
        <translation>Inhaltsverzeichnis, Seite %1 von %2 der Ausgabe</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Wrong password. Please try again.</source>
        <translation>Falsches Passwort. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>&amp;Show password</source>
        <translation>Passwort an&amp;zeigen</translation>
    </message>
    <message>
        <source>&amp;Password of %1:</source>
        <translation>&amp;Passwort für %1:</translation>
    </message>
</context>
<context>
    <name>PasswordUnlock</name>
    <message>
        <source>This file is locked.</source>
        <translation>Diese Datei ist gesperrt.</translation>
    </message>
</context>
<context>
    <name>PdfComponent</name>
    <message numerus="yes">
        <source>The file has no usable page tree; %n page(s) found in it were taken in file order.</source>
        <translation>
            <numerusform>Die Datei hat keinen brauchbaren Seitenbaum; %n darin gefundene Seite wurde in Dateireihenfolge übernommen.</numerusform>
            <numerusform>Die Datei hat keinen brauchbaren Seitenbaum; %n darin gefundene Seiten wurden in Dateireihenfolge übernommen.</numerusform>
        </translation>
    </message>
    <message>
        <source>the file does not exist or cannot be read</source>
        <translation>die Datei existiert nicht oder kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>not a PDF or a supported image, or damaged beyond repair</source>
        <translation>kein PDF und kein unterstütztes Bild oder irreparabel beschädigt</translation>
    </message>
    <message>
        <source>no document or page selected, or an argument is out of range</source>
        <translation>kein Dokument oder keine Seite ausgewählt oder ein Argument liegt außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the image is larger than can be merged</source>
        <translation>das Bild ist zu groß zum Zusammenführen</translation>
    </message>
    <message>
        <source>no installed font has that name, or it may not be embedded</source>
        <translation>keine installierte Schrift hat diesen Namen, oder sie darf nicht eingebettet werden</translation>
    </message>
    <message>
        <source>memory ran out</source>
        <translation>der Arbeitsspeicher reichte nicht aus</translation>
    </message>
    <message>
        <source>the file is protected with a certificate (public-key security), which no password opens</source>
        <translation>die Datei ist mit einem Zertifikat geschützt (Public-Key-Sicherheit), das sich mit keinem Passwort öffnen lässt</translation>
    </message>
    <message>
        <source>the file is protected and the password does not open it</source>
        <translation>die Datei ist geschützt und das Passwort öffnet sie nicht</translation>
    </message>
    <message>
        <source>error %1</source>
        <translation>Fehler %1</translation>
    </message>
    <message>
        <source>offset %1</source>
        <translation>Position %1</translation>
    </message>
    <message>
        <source>the file changed or disappeared after it was loaded</source>
        <translation>die Datei hat sich nach dem Laden geändert oder ist verschwunden</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file (a pipe, socket or device)</source>
        <translation>es ist keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)</translation>
    </message>
    <message>
        <source>no permission to read the file</source>
        <translation>keine Berechtigung, die Datei zu lesen</translation>
    </message>
    <message>
        <source>the image is %1 x %2 pixels, more than the %3 pixels that can be merged</source>
        <translation>das Bild hat %1 x %2 Pixel, mehr als die %3 Pixel, die zusammengeführt werden können</translation>
    </message>
    <message>
        <source>not a PDF, JPEG, PNG, GIF, BMP or TIFF file</source>
        <translation>keine PDF-, JPEG-, PNG-, GIF-, BMP- oder TIFF-Datei</translation>
    </message>
    <message>
        <source>the image file is larger than %1 MB</source>
        <translation>die Bilddatei ist größer als %1 MB</translation>
    </message>
    <message>
        <source>the image data is damaged or cannot be decoded</source>
        <translation>die Bilddaten sind beschädigt oder können nicht dekodiert werden</translation>
    </message>
    <message>
        <source>the save was stopped</source>
        <translation>das Speichern wurde abgebrochen</translation>
    </message>
</context>
<context>
    <name>PropertiesOptionsPage</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titel</translation>
    </message>
    <message>
        <source>Sub&amp;ject</source>
        <translation>The&amp;ma</translation>
    </message>
    <message>
        <source>&amp;Author</source>
        <translation>&amp;Autor</translation>
    </message>
    <message>
        <source>&amp;Keywords</source>
        <translation>&amp;Stichwörter</translation>
    </message>
    <message>
        <source>Macro</source>
        <translation>Makro</translation>
    </message>
    <message>
        <source>Macro for %1</source>
        <translation>Makro für %1</translation>
    </message>
</context>
<context>
    <name>SafeOutputFile</name>
    <message>
        <source>no file name was given</source>
        <translation>es wurde kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file but a device, a pipe or a socket, which is never replaced</source>
        <translation>es ist keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder ein Socket, und wird nie ersetzt</translation>
    </message>
    <message>
        <source>the temporary file was replaced or removed by someone else while merging</source>
        <translation>die temporäre Datei wurde während des Zusammenführens von anderer Seite ersetzt oder entfernt</translation>
    </message>
    <message>
        <source>it was replaced by something other than a regular file while merging</source>
        <translation>sie wurde während des Zusammenführens durch etwas anderes als eine gewöhnliche Datei ersetzt</translation>
    </message>
</context>
<context>
    <name>SecurityOptionsPage</name>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Adding &amp;Security</source>
        <translation>Dokument &amp;schützen</translation>
    </message>
    <message>
        <source>&amp;Require a password to open the document</source>
        <translation>Zum Öffnen des Dokuments ein Passwort &amp;verlangen</translation>
    </message>
    <message>
        <source>&amp;Document open password</source>
        <translation>Passwort zum Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Use a password to restrict permissions</source>
        <translation>Berechtigungen mit einem Passwort &amp;einschränken</translation>
    </message>
    <message>
        <source>&amp;Permissions Password:</source>
        <translation>&amp;Berechtigungspasswort:</translation>
    </message>
    <message>
        <source>T&amp;ype it again:</source>
        <translation>E&amp;rneut eingeben:</translation>
    </message>
    <message>
        <source>Type i&amp;t again:</source>
        <translation>Er&amp;neut eingeben:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Low Resolution</source>
        <translation>Niedrige Auflösung</translation>
    </message>
    <message>
        <source>High Resolution</source>
        <translation>Hohe Auflösung</translation>
    </message>
    <message>
        <source>Print A&amp;llowed:</source>
        <translation>&amp;Drucken erlaubt:</translation>
    </message>
    <message>
        <source>Inserting, deleting and rotating pages</source>
        <translation>Seiten einfügen, löschen und drehen</translation>
    </message>
    <message>
        <source>Filling in form fields and signing existing signature fields</source>
        <translation>Formularfelder ausfüllen und vorhandene Signaturfelder unterschreiben</translation>
    </message>
    <message>
        <source>Commenting, filling in form fields and signing existing signature fields</source>
        <translation>Kommentieren, Formularfelder ausfüllen und vorhandene Signaturfelder unterschreiben</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Chan&amp;ges Allowed:</source>
        <translation>Änderungen er&amp;laubt:</translation>
    </message>
    <message>
        <source>&amp;Enable copying of content</source>
        <translation>&amp;Kopieren von Inhalten zulassen</translation>
    </message>
    <message>
        <source>The two open passwords are not the same. Please type it again.</source>
        <translation>Die beiden Passwörter zum Öffnen stimmen nicht überein. Bitte geben Sie es erneut ein.</translation>
    </message>
    <message>
        <source>The two permissions passwords are not the same. Please type it again.</source>
        <translation>Die beiden Berechtigungspasswörter stimmen nicht überein. Bitte geben Sie es erneut ein.</translation>
    </message>
</context>
<context>
    <name>StartUpOptionsPage</name>
    <message>
        <source>Start Up</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Start %1 when I log in</source>
        <translation>%1 bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Minimiert</translation>
    </message>
    <message>
        <source>Maximized</source>
        <translation>Maximiert</translation>
    </message>
</context>
<context>
    <name>StatusPane</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ViewerOptionsPage</name>
    <message>
        <source>Viewer</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Page only</source>
        <translation>Nur Seite</translation>
    </message>
    <message>
        <source>Show the bookmark panel</source>
        <translation>Lesezeichenleiste anzeigen</translation>
    </message>
    <message>
        <source>Show the thumbnail panel</source>
        <translation>Miniaturansichten anzeigen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Fit Page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>Hide Menu Bar</source>
        <translation>Menüleiste ausblenden</translation>
    </message>
    <message>
        <source>Hide Tool Bars</source>
        <translation>Werkzeugleisten ausblenden</translation>
    </message>
    <message>
        <source>Hide Window Controls</source>
        <translation>Fenstersteuerelemente ausblenden</translation>
    </message>
    <message>
        <source>Fit Window</source>
        <translation>Fenster an Seite anpassen</translation>
    </message>
    <message>
        <source>Center Window</source>
        <translation>Fenster zentrieren</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Anzeigen:</translation>
    </message>
    <message>
        <source>Magnification:</source>
        <translation>Vergrößerung:</translation>
    </message>
    <message>
        <source>Open to page number:</source>
        <translation>Öffnen auf Seite:</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Joins PDF documents and pictures into one PDF. The files given are added to the list; when the program is already running, to its list.</source>
        <translation>Fügt PDF-Dokumente und Bilder zu einem PDF zusammen. Die angegebenen Dateien werden der Liste hinzugefügt; läuft das Programm bereits, dessen Liste.</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Zeigt diese Hilfe an.</translation>
    </message>
    <message>
        <source>Files to add.</source>
        <translation>Hinzuzufügende Dateien.</translation>
    </message>
    <message>
        <source>Joins PDF documents and pictures into one PDF. The files given are added to the list; when the program is already running, to its list.</source>
        <translation type="vanished">Fügt PDF-Dokumente und Bilder zu einem PDF zusammen. Die angegebenen Dateien werden der Liste hinzugefügt; läuft das Programm bereits, dessen Liste.</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation type="vanished">Zeigt diese Hilfe an.</translation>
    </message>
    <message>
        <source>Files to add.</source>
        <translation type="vanished">Hinzuzufügende Dateien.</translation>
    </message>
</context>
</TS>
