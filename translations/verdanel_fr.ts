<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BrowseEdit</name>
    <message>
        <source>Select Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Browse for a folder</source>
        <translation>Parcourir les dossiers</translation>
    </message>
</context>
<context>
    <name>DSound</name>
    <message>
        <source>Failed to Load DirectSound Library</source>
        <translation>Impossible de charger la bibliothèque DirectSound</translation>
    </message>
    <message>
        <source>The request completed successfully.</source>
        <translation>La requête a abouti.</translation>
    </message>
    <message>
        <source>The request failed because resources, such as a priority level, were already in use by another caller.</source>
        <translation>La requête a échoué, car des ressources, comme un niveau de priorité, étaient déjà utilisées par un autre appelant.</translation>
    </message>
    <message>
        <source>The control (volume, pan, and so forth) requested by the caller is not available.</source>
        <translation>Le contrôle (volume, panoramique, etc.) demandé par l&apos;appelant n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>This function is not valid for the current state of this object.</source>
        <translation>Cette fonction n&apos;est pas valide dans l&apos;état actuel de cet objet.</translation>
    </message>
    <message>
        <source>The caller does not have the priority level required for the function to succeed.</source>
        <translation>L&apos;appelant n&apos;a pas le niveau de priorité requis pour que la fonction réussisse.</translation>
    </message>
    <message>
        <source>The specified wave format is not supported.</source>
        <translation>Le format wave indiqué n&apos;est pas pris en charge.</translation>
    </message>
    <message>
        <source>No sound driver is available for use.</source>
        <translation>Aucun pilote audio n&apos;est disponible.</translation>
    </message>
    <message>
        <source>The object is already initialized.</source>
        <translation>L&apos;objet est déjà initialisé.</translation>
    </message>
    <message>
        <source>The buffer memory has been lost and must be restored.</source>
        <translation>La mémoire du tampon a été perdue et doit être restaurée.</translation>
    </message>
    <message>
        <source>Another application has a higher priority level, preventing this call from succeeding.</source>
        <translation>Une autre application a un niveau de priorité plus élevé, ce qui empêche cet appel de réussir.</translation>
    </message>
    <message>
        <source>The IDirectSound::Initialize method has not been called or has not been called successfully before other methods were called.</source>
        <translation>La méthode IDirectSound::Initialize n&apos;a pas été appelée, ou pas avec succès, avant l&apos;appel d&apos;autres méthodes.</translation>
    </message>
    <message>
        <source>The function called is not supported at this time.</source>
        <translation>La fonction appelée n&apos;est pas prise en charge pour le moment.</translation>
    </message>
    <message>
        <source>The requested COM interface is not available.</source>
        <translation>L&apos;interface COM demandée n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>An undetermined error occurred inside the DirectSound subsystem.</source>
        <translation>Une erreur indéterminée s&apos;est produite dans le sous-système DirectSound.</translation>
    </message>
    <message>
        <source>The object does not support aggregation.</source>
        <translation>L&apos;objet ne prend pas en charge l&apos;agrégation.</translation>
    </message>
    <message>
        <source>The DirectSound subsystem could not allocate sufficient memory to complete the caller´s request.</source>
        <translation>Le sous-système DirectSound n&apos;a pas pu allouer assez de mémoire pour traiter la requête de l&apos;appelant.</translation>
    </message>
    <message>
        <source>An invalid parameter was passed to the returning function.</source>
        <translation>Un paramètre non valide a été passé à la fonction appelée.</translation>
    </message>
    <message>
        <source>Unrecognized Error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Impossible d&apos;ouvrir le fichier %1</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Unable to write to %1: the value of %2 holds a line break</source>
        <translation>Impossible d&apos;écrire dans %1 : la valeur de %2 contient un saut de ligne</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <source>Cannot play &quot;%1&quot;: %2.</source>
        <translation>Impossible de lire « %1 » : %2.</translation>
    </message>
    <message>
        <source>no sound output device can be opened</source>
        <translation>aucun périphérique de sortie audio ne peut être ouvert</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>le fichier n&apos;est pas ouvert</translation>
    </message>
    <message>
        <source>the MIDI synthesizer cannot be started</source>
        <translation>le synthétiseur MIDI ne peut pas démarrer</translation>
    </message>
    <message>
        <source>the SoundFont %1 cannot be loaded</source>
        <translation>la SoundFont %1 ne peut pas être chargée</translation>
    </message>
    <message>
        <source>the MIDI player cannot be started</source>
        <translation>le lecteur MIDI ne peut pas démarrer</translation>
    </message>
    <message>
        <source>the MIDI data is damaged</source>
        <translation>les données MIDI sont endommagées</translation>
    </message>
    <message>
        <source>no General MIDI SoundFont is installed at %1</source>
        <translation>aucune SoundFont General MIDI n&apos;est installée à l&apos;emplacement %1</translation>
    </message>
    <message>
        <source>the MIDI synthesizer library %1 cannot be loaded</source>
        <translation>la bibliothèque du synthétiseur MIDI %1 ne peut pas être chargée</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n&apos;existe pas</translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation>le fichier ne peut pas être lu (%1)</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>the sound file library %1 cannot be loaded</source>
        <translation>la bibliothèque de fichiers audio %1 ne peut pas être chargée</translation>
    </message>
    <message>
        <source>not a sound file that can be played (%1)</source>
        <translation>ce n&apos;est pas un fichier audio lisible (%1)</translation>
    </message>
    <message>
        <source>the file holds no sound</source>
        <translation>le fichier ne contient aucun son</translation>
    </message>
    <message>
        <source>its sample rate of %1 Hz cannot be converted (%2)</source>
        <translation>sa fréquence d&apos;échantillonnage de %1 Hz ne peut pas être convertie (%2)</translation>
    </message>
    <message>
        <source>the file holds no sound, nor does any other file of the playlist</source>
        <translation>le fichier ne contient aucun son, pas plus que les autres fichiers de la liste</translation>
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
  Aucun fichier musical dans la liste ! 
</translation>
    </message>
    <message>
        <source>
  Error Sound Data Not Copied: %1 
</source>
        <translation>
  Erreur : données sonores non copiées : %1 
</translation>
    </message>
    <message>
        <source>
  Error No Music Files in PlayList ! 
</source>
        <translation>
  Erreur : aucun fichier musical dans la liste ! 
</translation>
    </message>
    <message>
        <source>
  Error Sound Data Not Found ! 
</source>
        <translation>
  Erreur : données sonores introuvables ! 
</translation>
    </message>
</context>
<context>
    <name>ProgramFolders</name>
    <message>
        <source>cannot make %1</source>
        <translation>impossible de créer %1</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>impossible de lire %1</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>cannot make private %1</source>
        <translation>impossible de rendre %1 privé</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>the program folder %1 cannot be written</source>
        <translation>le dossier du programme %1 n&apos;est pas accessible en écriture</translation>
    </message>
</context>
<context>
    <name>SoundBuffer</name>
    <message>
        <source>Cannot assign self as parameter value</source>
        <translation>Impossible d&apos;affecter l&apos;objet lui-même comme valeur de paramètre</translation>
    </message>
    <message>
        <source>Circular reference in assignment of CloneBuffer</source>
        <translation>Référence circulaire dans l&apos;affectation de CloneBuffer</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Start at login</source>
        <translation>Lancer à l&apos;ouverture de session</translation>
    </message>
    <message>
        <source>
  Start at login: %1 
</source>
        <translation>
  Lancer à l&apos;ouverture de session : %1 
</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>-       Volume       +</source>
        <translation>-       Volume       +</translation>
    </message>
    <message>
        <source>Background  Music</source>
        <translation>Musique de fond</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Auto-off Timer</source>
        <translation>Arrêt auto</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 min</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 h</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 h</translation>
    </message>
    <message>
        <source>Tranquil Stream</source>
        <translation>Ruisseau paisible</translation>
    </message>
    <message>
        <source>Magestic Waterfall</source>
        <translation>Cascade majestueuse</translation>
    </message>
    <message>
        <source>Tropical Jungle</source>
        <translation>Jungle tropicale</translation>
    </message>
    <message>
        <source>Winter Rain</source>
        <translation>Pluie d&apos;hiver</translation>
    </message>
    <message>
        <source>Deserted Beach</source>
        <translation>Plage déserte</translation>
    </message>
    <message>
        <source>Thunder Storm</source>
        <translation>Orage</translation>
    </message>
    <message>
        <source>Summer Night</source>
        <translation>Nuit d&apos;été</translation>
    </message>
    <message>
        <source>Relaxed Heartbeat</source>
        <translation>Cœur au repos</translation>
    </message>
    <message>
        <source>Version: 1.0 </source>
        <translation>Version : 1.0 </translation>
    </message>
    <message>
        <source>For new releases and information visit our web site:</source>
        <translation>Nouvelles versions et informations sur notre site :</translation>
    </message>
    <message>
        <source>© 2026 The Verdanel authors</source>
        <translation>© 2026 Les auteurs de Verdanel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>  Auto Play and Hide on Program Start</source>
        <translation>  Lire et masquer au démarrage</translation>
    </message>
    <message>
        <source> Include Default Music Files in PlayList</source>
        <translation> Inclure la musique fournie</translation>
    </message>
    <message>
        <source> Include Custom Music Files in PlayList</source>
        <translation> Inclure ma propre musique</translation>
    </message>
    <message>
        <source>Location of Custom Music Files:</source>
        <translation>Dossier de ma musique :</translation>
    </message>
    <message>
        <source>Number of Music Files in PlayList:</source>
        <translation>Fichiers musicaux dans la liste :</translation>
    </message>
    <message>
        <source>Opens the help document (F1)</source>
        <translation>Ouvre l&apos;aide (F1)</translation>
    </message>
    <message>
        <source>Hides the window into the tray</source>
        <translation>Masque la fenêtre dans la zone de notification</translation>
    </message>
    <message>
        <source>Closes the program (Ctrl+Q)</source>
        <translation>Ferme le programme (Ctrl+Q)</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>The system volume for this scene</source>
        <translation>Le volume du système pour cette scène</translation>
    </message>
    <message>
        <source>Enable background music</source>
        <translation>Activer la musique de fond</translation>
    </message>
    <message>
        <source>Enable auto-off timer</source>
        <translation>Activer l&apos;arrêt automatique</translation>
    </message>
    <message>
        <source>Auto-off after %1</source>
        <translation>Arrêt après %1</translation>
    </message>
    <message>
        <source>Location of Custom Music Files</source>
        <translation>Dossier de ma musique</translation>
    </message>
    <message>
        <source>Choose the custom music folder</source>
        <translation>Choisir le dossier de ma musique</translation>
    </message>
    <message>
        <source>Number of Music Files in PlayList</source>
        <translation>Fichiers musicaux dans la liste</translation>
    </message>
    <message>
        <source>Scene %1 (key %1)</source>
        <translation>Scène %1 (touche %1)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Music On</source>
        <translation>Musique activée</translation>
    </message>
    <message>
        <source>Music Off</source>
        <translation>Musique coupée</translation>
    </message>
    <message>
        <source>Verdanel Help</source>
        <translation>Aide de Verdanel</translation>
    </message>
</context>
<context>
    <name>TabfOneInstance</name>
    <message>
        <source>Program already running !</source>
        <translation>Le programme est déjà lancé !</translation>
    </message>
</context>
<context>
    <name>ThreadComponent</name>
    <message>
        <source>Thread %1 raised exception class %2 with message &quot;%3&quot;.</source>
        <translation>Le thread %1 a levé une exception de classe %2 avec le message « %3 ».</translation>
    </message>
</context>
<context>
    <name>Wave</name>
    <message>
        <source>Resource %1 not found</source>
        <translation>Ressource %1 introuvable</translation>
    </message>
    <message>
        <source>Could not open Wave File</source>
        <translation>Impossible d&apos;ouvrir le fichier Wave</translation>
    </message>
    <message>
        <source>Not a valid Wave File</source>
        <translation>Fichier Wave non valide</translation>
    </message>
    <message>
        <source>Wave format chunk not found</source>
        <translation>Bloc de format Wave introuvable</translation>
    </message>
    <message>
        <source>Read of format chunk failed</source>
        <translation>Échec de la lecture du bloc de format</translation>
    </message>
    <message>
        <source>Wave data chunk not found</source>
        <translation>Bloc de données Wave introuvable</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Erreur de lecture du flux</translation>
    </message>
</context>
<context>
    <name>WaveMixer</name>
    <message>
        <source>Cannot assign Primary Sound Buffer with CooperationLevel of clNormal</source>
        <translation>Impossible d&apos;affecter le tampon sonore principal avec le CooperationLevel clNormal</translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>%1 is not a plain file: left as it is</source>
        <translation>%1 n&apos;est pas un fichier ordinaire : laissé tel quel</translation>
    </message>
    <message>
        <source>cannot look at %1: %2</source>
        <translation>impossible d&apos;examiner %1 : %2</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>impossible de supprimer %1 : %2</translation>
    </message>
    <message>
        <source>cannot make the folder %1: %2</source>
        <translation>impossible de créer le dossier %1 : %2</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossible d&apos;écrire %1</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>%1 min left</source>
        <translation>encore %1 min</translation>
    </message>
</context>
</TS>
