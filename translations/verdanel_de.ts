<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BrowseEdit</name>
    <message>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Browse for a folder</source>
        <translation>Ordner suchen</translation>
    </message>
</context>
<context>
    <name>DSound</name>
    <message>
        <source>Failed to Load DirectSound Library</source>
        <translation>Die DirectSound-Bibliothek konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>The request completed successfully.</source>
        <translation>Die Anforderung wurde erfolgreich ausgeführt.</translation>
    </message>
    <message>
        <source>The request failed because resources, such as a priority level, were already in use by another caller.</source>
        <translation>Die Anforderung ist fehlgeschlagen, weil Ressourcen wie eine Prioritätsstufe bereits von einem anderen Aufrufer belegt waren.</translation>
    </message>
    <message>
        <source>The control (volume, pan, and so forth) requested by the caller is not available.</source>
        <translation>Die vom Aufrufer angeforderte Steuerung (Lautstärke, Panorama usw.) ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>This function is not valid for the current state of this object.</source>
        <translation>Diese Funktion ist im aktuellen Zustand dieses Objekts nicht zulässig.</translation>
    </message>
    <message>
        <source>The caller does not have the priority level required for the function to succeed.</source>
        <translation>Der Aufrufer hat nicht die Prioritätsstufe, die für den Erfolg der Funktion nötig ist.</translation>
    </message>
    <message>
        <source>The specified wave format is not supported.</source>
        <translation>Das angegebene Wave-Format wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>No sound driver is available for use.</source>
        <translation>Es ist kein Audiotreiber verfügbar.</translation>
    </message>
    <message>
        <source>The object is already initialized.</source>
        <translation>Das Objekt ist bereits initialisiert.</translation>
    </message>
    <message>
        <source>The buffer memory has been lost and must be restored.</source>
        <translation>Der Pufferspeicher ist verloren gegangen und muss wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>Another application has a higher priority level, preventing this call from succeeding.</source>
        <translation>Eine andere Anwendung hat eine höhere Prioritätsstufe, daher kann dieser Aufruf nicht gelingen.</translation>
    </message>
    <message>
        <source>The IDirectSound::Initialize method has not been called or has not been called successfully before other methods were called.</source>
        <translation>Die Methode IDirectSound::Initialize wurde nicht oder nicht erfolgreich aufgerufen, bevor andere Methoden aufgerufen wurden.</translation>
    </message>
    <message>
        <source>The function called is not supported at this time.</source>
        <translation>Die aufgerufene Funktion wird derzeit nicht unterstützt.</translation>
    </message>
    <message>
        <source>The requested COM interface is not available.</source>
        <translation>Die angeforderte COM-Schnittstelle ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>An undetermined error occurred inside the DirectSound subsystem.</source>
        <translation>Im DirectSound-Subsystem ist ein unbestimmter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>The object does not support aggregation.</source>
        <translation>Das Objekt unterstützt keine Aggregation.</translation>
    </message>
    <message>
        <source>The DirectSound subsystem could not allocate sufficient memory to complete the caller´s request.</source>
        <translation>Das DirectSound-Subsystem konnte nicht genügend Speicher für die Anforderung des Aufrufers belegen.</translation>
    </message>
    <message>
        <source>An invalid parameter was passed to the returning function.</source>
        <translation>An die zurückkehrende Funktion wurde ein ungültiger Parameter übergeben.</translation>
    </message>
    <message>
        <source>Unrecognized Error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Unable to write to %1: the value of %2 holds a line break</source>
        <translation>%1 kann nicht geschrieben werden: Der Wert von %2 enthält einen Zeilenumbruch</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <source>Cannot play &quot;%1&quot;: %2.</source>
        <translation>„%1“ kann nicht abgespielt werden: %2.</translation>
    </message>
    <message>
        <source>no sound output device can be opened</source>
        <translation>kein Audio-Ausgabegerät lässt sich öffnen</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>die Datei ist nicht geöffnet</translation>
    </message>
    <message>
        <source>the MIDI synthesizer cannot be started</source>
        <translation>der MIDI-Synthesizer lässt sich nicht starten</translation>
    </message>
    <message>
        <source>the SoundFont %1 cannot be loaded</source>
        <translation>der SoundFont %1 lässt sich nicht laden</translation>
    </message>
    <message>
        <source>the MIDI player cannot be started</source>
        <translation>der MIDI-Player lässt sich nicht starten</translation>
    </message>
    <message>
        <source>the MIDI data is damaged</source>
        <translation>die MIDI-Daten sind beschädigt</translation>
    </message>
    <message>
        <source>no General MIDI SoundFont is installed at %1</source>
        <translation>unter %1 ist kein General-MIDI-SoundFont installiert</translation>
    </message>
    <message>
        <source>the MIDI synthesizer library %1 cannot be loaded</source>
        <translation>die MIDI-Synthesizer-Bibliothek %1 lässt sich nicht laden</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation>die Datei lässt sich nicht lesen (%1)</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the sound file library %1 cannot be loaded</source>
        <translation>die Audiodatei-Bibliothek %1 lässt sich nicht laden</translation>
    </message>
    <message>
        <source>not a sound file that can be played (%1)</source>
        <translation>keine abspielbare Audiodatei (%1)</translation>
    </message>
    <message>
        <source>the file holds no sound</source>
        <translation>die Datei enthält keinen Klang</translation>
    </message>
    <message>
        <source>its sample rate of %1 Hz cannot be converted (%2)</source>
        <translation>ihre Abtastrate von %1 Hz lässt sich nicht umrechnen (%2)</translation>
    </message>
    <message>
        <source>the file holds no sound, nor does any other file of the playlist</source>
        <translation>die Datei enthält keinen Klang, und keine andere Datei der Wiedergabeliste enthält einen</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PlayerCore</name>
    <message>
        <source>
  No Music Files in PlayList ! 
</source>
        <translation>
  Keine Musikdateien in der Wiedergabeliste! 
</translation>
    </message>
    <message>
        <source>
  Error Sound Data Not Copied: %1 
</source>
        <translation>
  Fehler: Klangdaten nicht kopiert: %1 
</translation>
    </message>
    <message>
        <source>
  Error No Music Files in PlayList ! 
</source>
        <translation>
  Fehler: Keine Musikdateien in der Wiedergabeliste! 
</translation>
    </message>
    <message>
        <source>
  Error Sound Data Not Found ! 
</source>
        <translation>
  Fehler: Klangdaten nicht gefunden! 
</translation>
    </message>
</context>
<context>
    <name>ProgramFolders</name>
    <message>
        <source>cannot make %1</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>cannot make private %1</source>
        <translation>%1 kann nicht privat gemacht werden</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the program folder %1 cannot be written</source>
        <translation>in den Programmordner %1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>SoundBuffer</name>
    <message>
        <source>Cannot assign self as parameter value</source>
        <translation>Ein Objekt kann sich nicht selbst als Parameterwert zugewiesen werden</translation>
    </message>
    <message>
        <source>Circular reference in assignment of CloneBuffer</source>
        <translation>Zirkelbezug bei der Zuweisung von CloneBuffer</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Start at login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>
  Start at login: %1 
</source>
        <translation>
  Beim Anmelden starten: %1 
</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>-       Volume       +</source>
        <translation>-     Lautstärke     +</translation>
    </message>
    <message>
        <source>Background  Music</source>
        <translation>Hintergrundmusik</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Auto-off Timer</source>
        <translation>Abschalttimer</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 Min.</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 Min.</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Std.</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 Std.</translation>
    </message>
    <message>
        <source>Tranquil Stream</source>
        <translation>Stiller Bach</translation>
    </message>
    <message>
        <source>Magestic Waterfall</source>
        <translation>Mächtiger Wasserfall</translation>
    </message>
    <message>
        <source>Tropical Jungle</source>
        <translation>Tropischer Dschungel</translation>
    </message>
    <message>
        <source>Winter Rain</source>
        <translation>Winterregen</translation>
    </message>
    <message>
        <source>Deserted Beach</source>
        <translation>Einsamer Strand</translation>
    </message>
    <message>
        <source>Thunder Storm</source>
        <translation>Gewitter</translation>
    </message>
    <message>
        <source>Summer Night</source>
        <translation>Sommernacht</translation>
    </message>
    <message>
        <source>Relaxed Heartbeat</source>
        <translation>Ruhiger Herzschlag</translation>
    </message>
    <message>
        <source>Version: 1.0 </source>
        <translation>Version: 1.0 </translation>
    </message>
    <message>
        <source>For new releases and information visit our web site:</source>
        <translation>Neue Versionen und Informationen auf unserer Website:</translation>
    </message>
    <message>
        <source>© 2026 The Verdanel authors</source>
        <translation>© 2026 Die Verdanel-Autoren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>  Auto Play and Hide on Program Start</source>
        <translation>  Beim Start abspielen und ausblenden</translation>
    </message>
    <message>
        <source> Include Default Music Files in PlayList</source>
        <translation> Mitgelieferte Musik in die Liste</translation>
    </message>
    <message>
        <source> Include Custom Music Files in PlayList</source>
        <translation> Eigene Musik in die Liste</translation>
    </message>
    <message>
        <source>Location of Custom Music Files:</source>
        <translation>Ordner der eigenen Musik:</translation>
    </message>
    <message>
        <source>Number of Music Files in PlayList:</source>
        <translation>Musikdateien in der Liste:</translation>
    </message>
    <message>
        <source>Opens the help document (F1)</source>
        <translation>Öffnet die Hilfe (F1)</translation>
    </message>
    <message>
        <source>Hides the window into the tray</source>
        <translation>Blendet das Fenster in den Infobereich aus</translation>
    </message>
    <message>
        <source>Closes the program (Ctrl+Q)</source>
        <translation>Beendet das Programm (Strg+Q)</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>The system volume for this scene</source>
        <translation>Die Systemlautstärke für diese Szene</translation>
    </message>
    <message>
        <source>Enable background music</source>
        <translation>Hintergrundmusik einschalten</translation>
    </message>
    <message>
        <source>Enable auto-off timer</source>
        <translation>Abschalttimer einschalten</translation>
    </message>
    <message>
        <source>Auto-off after %1</source>
        <translation>Abschalten nach %1</translation>
    </message>
    <message>
        <source>Location of Custom Music Files</source>
        <translation>Ordner der eigenen Musik</translation>
    </message>
    <message>
        <source>Choose the custom music folder</source>
        <translation>Ordner der eigenen Musik wählen</translation>
    </message>
    <message>
        <source>Number of Music Files in PlayList</source>
        <translation>Musikdateien in der Wiedergabeliste</translation>
    </message>
    <message>
        <source>Scene %1 (key %1)</source>
        <translation>Szene %1 (Taste %1)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Music On</source>
        <translation>Musik an</translation>
    </message>
    <message>
        <source>Music Off</source>
        <translation>Musik aus</translation>
    </message>
    <message>
        <source>Verdanel Help</source>
        <translation>Verdanel-Hilfe</translation>
    </message>
</context>
<context>
    <name>TabfOneInstance</name>
    <message>
        <source>Program already running !</source>
        <translation>Das Programm läuft bereits!</translation>
    </message>
</context>
<context>
    <name>ThreadComponent</name>
    <message>
        <source>Thread %1 raised exception class %2 with message &quot;%3&quot;.</source>
        <translation>Der Thread %1 hat eine Ausnahme der Klasse %2 ausgelöst: „%3“.</translation>
    </message>
</context>
<context>
    <name>Wave</name>
    <message>
        <source>Resource %1 not found</source>
        <translation>Ressource %1 nicht gefunden</translation>
    </message>
    <message>
        <source>Could not open Wave File</source>
        <translation>Wave-Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Not a valid Wave File</source>
        <translation>Keine gültige Wave-Datei</translation>
    </message>
    <message>
        <source>Wave format chunk not found</source>
        <translation>Formatblock der Wave-Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Read of format chunk failed</source>
        <translation>Lesen des Formatblocks fehlgeschlagen</translation>
    </message>
    <message>
        <source>Wave data chunk not found</source>
        <translation>Datenblock der Wave-Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Lesefehler im Datenstrom</translation>
    </message>
</context>
<context>
    <name>WaveMixer</name>
    <message>
        <source>Cannot assign Primary Sound Buffer with CooperationLevel of clNormal</source>
        <translation>Der primäre Klangpuffer kann mit der CooperationLevel clNormal nicht zugewiesen werden</translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>%1 is not a plain file: left as it is</source>
        <translation>%1 ist keine gewöhnliche Datei: so belassen</translation>
    </message>
    <message>
        <source>cannot look at %1: %2</source>
        <translation>%1 lässt sich nicht prüfen: %2</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>%1 lässt sich nicht entfernen: %2</translation>
    </message>
    <message>
        <source>cannot make the folder %1: %2</source>
        <translation>der Ordner %1 lässt sich nicht anlegen: %2</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 lässt sich nicht schreiben</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>%1 min left</source>
        <translation>noch %1 min</translation>
    </message>
</context>
</TS>
