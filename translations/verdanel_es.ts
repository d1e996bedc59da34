<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>BrowseEdit</name>
    <message>
        <source>Select Folder</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>Browse for a folder</source>
        <translation>Buscar una carpeta</translation>
    </message>
</context>
<context>
    <name>DSound</name>
    <message>
        <source>Failed to Load DirectSound Library</source>
        <translation>No se pudo cargar la biblioteca DirectSound</translation>
    </message>
    <message>
        <source>The request completed successfully.</source>
        <translation>La solicitud se completó correctamente.</translation>
    </message>
    <message>
        <source>The request failed because resources, such as a priority level, were already in use by another caller.</source>
        <translation>La solicitud falló porque otro llamador ya estaba usando recursos, como un nivel de prioridad.</translation>
    </message>
    <message>
        <source>The control (volume, pan, and so forth) requested by the caller is not available.</source>
        <translation>El control (volumen, panorama, etc.) solicitado por el llamador no está disponible.</translation>
    </message>
    <message>
        <source>This function is not valid for the current state of this object.</source>
        <translation>Esta función no es válida en el estado actual de este objeto.</translation>
    </message>
    <message>
        <source>The caller does not have the priority level required for the function to succeed.</source>
        <translation>El llamador no tiene el nivel de prioridad necesario para que la función tenga éxito.</translation>
    </message>
    <message>
        <source>The specified wave format is not supported.</source>
        <translation>El formato de onda indicado no es compatible.</translation>
    </message>
    <message>
        <source>No sound driver is available for use.</source>
        <translation>No hay ningún controlador de sonido disponible.</translation>
    </message>
    <message>
        <source>The object is already initialized.</source>
        <translation>El objeto ya está inicializado.</translation>
    </message>
    <message>
        <source>The buffer memory has been lost and must be restored.</source>
        <translation>La memoria del búfer se ha perdido y debe restaurarse.</translation>
    </message>
    <message>
        <source>Another application has a higher priority level, preventing this call from succeeding.</source>
        <translation>Otra aplicación tiene un nivel de prioridad más alto, lo que impide que esta llamada tenga éxito.</translation>
    </message>
    <message>
        <source>The IDirectSound::Initialize method has not been called or has not been called successfully before other methods were called.</source>
        <translation>El método IDirectSound::Initialize no se llamó, o no se llamó correctamente, antes de llamar a otros métodos.</translation>
    </message>
    <message>
        <source>The function called is not supported at this time.</source>
        <translation>La función llamada no es compatible en este momento.</translation>
    </message>
    <message>
        <source>The requested COM interface is not available.</source>
        <translation>La interfaz COM solicitada no está disponible.</translation>
    </message>
    <message>
        <source>An undetermined error occurred inside the DirectSound subsystem.</source>
        <translation>Se produjo un error indeterminado en el subsistema DirectSound.</translation>
    </message>
    <message>
        <source>The object does not support aggregation.</source>
        <translation>El objeto no admite la agregación.</translation>
    </message>
    <message>
        <source>The DirectSound subsystem could not allocate sufficient memory to complete the caller´s request.</source>
        <translation>El subsistema DirectSound no pudo reservar memoria suficiente para completar la solicitud del llamador.</translation>
    </message>
    <message>
        <source>An invalid parameter was passed to the returning function.</source>
        <translation>Se pasó un parámetro no válido a la función que devuelve el resultado.</translation>
    </message>
    <message>
        <source>Unrecognized Error</source>
        <translation>Error desconocido</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>No se puede abrir el archivo %1</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Unable to write to %1: the value of %2 holds a line break</source>
        <translation>No se puede escribir en %1: el valor de %2 contiene un salto de línea</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>No se puede escribir en %1</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <source>Cannot play &quot;%1&quot;: %2.</source>
        <translation>No se puede reproducir «%1»: %2.</translation>
    </message>
    <message>
        <source>no sound output device can be opened</source>
        <translation>no se puede abrir ningún dispositivo de salida de sonido</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>el archivo no está abierto</translation>
    </message>
    <message>
        <source>the MIDI synthesizer cannot be started</source>
        <translation>no se puede iniciar el sintetizador MIDI</translation>
    </message>
    <message>
        <source>the SoundFont %1 cannot be loaded</source>
        <translation>no se puede cargar el SoundFont %1</translation>
    </message>
    <message>
        <source>the MIDI player cannot be started</source>
        <translation>no se puede iniciar el reproductor MIDI</translation>
    </message>
    <message>
        <source>the MIDI data is damaged</source>
        <translation>los datos MIDI están dañados</translation>
    </message>
    <message>
        <source>no General MIDI SoundFont is installed at %1</source>
        <translation>no hay ningún SoundFont General MIDI instalado en %1</translation>
    </message>
    <message>
        <source>the MIDI synthesizer library %1 cannot be loaded</source>
        <translation>no se puede cargar la biblioteca del sintetizador MIDI %1</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>el archivo no existe</translation>
    </message>
    <message>
        <source>the file cannot be read (%1)</source>
        <translation>no se puede leer el archivo (%1)</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>the sound file library %1 cannot be loaded</source>
        <translation>no se puede cargar la biblioteca de archivos de sonido %1</translation>
    </message>
    <message>
        <source>not a sound file that can be played (%1)</source>
        <translation>no es un archivo de sonido reproducible (%1)</translation>
    </message>
    <message>
        <source>the file holds no sound</source>
        <translation>el archivo no contiene sonido</translation>
    </message>
    <message>
        <source>its sample rate of %1 Hz cannot be converted (%2)</source>
        <translation>su frecuencia de muestreo de %1 Hz no se puede convertir (%2)</translation>
    </message>
    <message>
        <source>the file holds no sound, nor does any other file of the playlist</source>
        <translation>el archivo no contiene sonido, ni tampoco ningún otro archivo de la lista</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>PlayerCore</name>
    <message>
        <source>
  No Music Files in PlayList ! 
</source>
        <translation>
  ¡No hay archivos de música en la lista! 
</translation>
    </message>
    <message>
        <source>
  Error Sound Data Not Copied: %1 
</source>
        <translation>
  Error: no se copiaron los datos de sonido: %1 
</translation>
    </message>
    <message>
        <source>
  Error No Music Files in PlayList ! 
</source>
        <translation>
  Error: ¡no hay archivos de música en la lista! 
</translation>
    </message>
    <message>
        <source>
  Error Sound Data Not Found ! 
</source>
        <translation>
  Error: ¡no se encuentran los datos de sonido! 
</translation>
    </message>
</context>
<context>
    <name>ProgramFolders</name>
    <message>
        <source>cannot make %1</source>
        <translation>no se puede crear %1</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>no se puede leer %1</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 pertenece a otro usuario</translation>
    </message>
    <message>
        <source>cannot make private %1</source>
        <translation>no se puede hacer privado %1</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>no se puede escribir %1</translation>
    </message>
    <message>
        <source>the program folder %1 cannot be written</source>
        <translation>no se puede escribir en la carpeta del programa %1</translation>
    </message>
</context>
<context>
    <name>SoundBuffer</name>
    <message>
        <source>Cannot assign self as parameter value</source>
        <translation>No se puede asignar el propio objeto como valor del parámetro</translation>
    </message>
    <message>
        <source>Circular reference in assignment of CloneBuffer</source>
        <translation>Referencia circular en la asignación de CloneBuffer</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Start at login</source>
        <translation>Iniciar al entrar en la sesión</translation>
    </message>
    <message>
        <source>
  Start at login: %1 
</source>
        <translation>
  Iniciar al entrar en la sesión: %1 
</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>-       Volume       +</source>
        <translation>-      Volumen      +</translation>
    </message>
    <message>
        <source>Background  Music</source>
        <translation>Música de fondo</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activar</translation>
    </message>
    <message>
        <source>Auto-off Timer</source>
        <translation>Apagado auto</translation>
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
        <translation>1 hora</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 horas</translation>
    </message>
    <message>
        <source>Tranquil Stream</source>
        <translation>Arroyo tranquilo</translation>
    </message>
    <message>
        <source>Magestic Waterfall</source>
        <translation>Cascada majestuosa</translation>
    </message>
    <message>
        <source>Tropical Jungle</source>
        <translation>Selva tropical</translation>
    </message>
    <message>
        <source>Winter Rain</source>
        <translation>Lluvia de invierno</translation>
    </message>
    <message>
        <source>Deserted Beach</source>
        <translation>Playa desierta</translation>
    </message>
    <message>
        <source>Thunder Storm</source>
        <translation>Tormenta</translation>
    </message>
    <message>
        <source>Summer Night</source>
        <translation>Noche de verano</translation>
    </message>
    <message>
        <source>Relaxed Heartbeat</source>
        <translation>Latido sereno</translation>
    </message>
    <message>
        <source>Version: 1.0 </source>
        <translation>Versión: 1.0 </translation>
    </message>
    <message>
        <source>For new releases and information visit our web site:</source>
        <translation>Nuevas versiones e información en nuestro sitio web:</translation>
    </message>
    <message>
        <source>© 2026 The Verdanel authors</source>
        <translation>© 2026 Los autores de Verdanel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>  Auto Play and Hide on Program Start</source>
        <translation>  Reproducir y ocultar al iniciar</translation>
    </message>
    <message>
        <source> Include Default Music Files in PlayList</source>
        <translation> Incluir la música predeterminada</translation>
    </message>
    <message>
        <source> Include Custom Music Files in PlayList</source>
        <translation> Incluir mi propia música</translation>
    </message>
    <message>
        <source>Location of Custom Music Files:</source>
        <translation>Carpeta de mi música:</translation>
    </message>
    <message>
        <source>Number of Music Files in PlayList:</source>
        <translation>Archivos de música en la lista:</translation>
    </message>
    <message>
        <source>Opens the help document (F1)</source>
        <translation>Abre la ayuda (F1)</translation>
    </message>
    <message>
        <source>Hides the window into the tray</source>
        <translation>Oculta la ventana en la bandeja del sistema</translation>
    </message>
    <message>
        <source>Closes the program (Ctrl+Q)</source>
        <translation>Cierra el programa (Ctrl+Q)</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>The system volume for this scene</source>
        <translation>El volumen del sistema para esta escena</translation>
    </message>
    <message>
        <source>Enable background music</source>
        <translation>Activar la música de fondo</translation>
    </message>
    <message>
        <source>Enable auto-off timer</source>
        <translation>Activar el apagado automático</translation>
    </message>
    <message>
        <source>Auto-off after %1</source>
        <translation>Apagar tras %1</translation>
    </message>
    <message>
        <source>Location of Custom Music Files</source>
        <translation>Carpeta de mi música</translation>
    </message>
    <message>
        <source>Choose the custom music folder</source>
        <translation>Elegir la carpeta de mi música</translation>
    </message>
    <message>
        <source>Number of Music Files in PlayList</source>
        <translation>Archivos de música en la lista</translation>
    </message>
    <message>
        <source>Scene %1 (key %1)</source>
        <translation>Escena %1 (tecla %1)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Music On</source>
        <translation>Música activada</translation>
    </message>
    <message>
        <source>Music Off</source>
        <translation>Música desactivada</translation>
    </message>
    <message>
        <source>Verdanel Help</source>
        <translation>Ayuda de Verdanel</translation>
    </message>
</context>
<context>
    <name>TabfOneInstance</name>
    <message>
        <source>Program already running !</source>
        <translation>¡El programa ya está en ejecución!</translation>
    </message>
</context>
<context>
    <name>ThreadComponent</name>
    <message>
        <source>Thread %1 raised exception class %2 with message &quot;%3&quot;.</source>
        <translation>El hilo %1 lanzó una excepción de clase %2 con el mensaje «%3».</translation>
    </message>
</context>
<context>
    <name>Wave</name>
    <message>
        <source>Resource %1 not found</source>
        <translation>No se encontró el recurso %1</translation>
    </message>
    <message>
        <source>Could not open Wave File</source>
        <translation>No se pudo abrir el archivo Wave</translation>
    </message>
    <message>
        <source>Not a valid Wave File</source>
        <translation>No es un archivo Wave válido</translation>
    </message>
    <message>
        <source>Wave format chunk not found</source>
        <translation>No se encontró el bloque de formato Wave</translation>
    </message>
    <message>
        <source>Read of format chunk failed</source>
        <translation>Error al leer el bloque de formato</translation>
    </message>
    <message>
        <source>Wave data chunk not found</source>
        <translation>No se encontró el bloque de datos Wave</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Error de lectura del flujo</translation>
    </message>
</context>
<context>
    <name>WaveMixer</name>
    <message>
        <source>Cannot assign Primary Sound Buffer with CooperationLevel of clNormal</source>
        <translation>No se puede asignar el búfer de sonido primario con CooperationLevel clNormal</translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>%1 is not a plain file: left as it is</source>
        <translation>%1 no es un archivo normal: se deja como está</translation>
    </message>
    <message>
        <source>cannot look at %1: %2</source>
        <translation>no se puede examinar %1: %2</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>no se puede eliminar %1: %2</translation>
    </message>
    <message>
        <source>cannot make the folder %1: %2</source>
        <translation>no se puede crear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>no se puede escribir %1</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>%1 min left</source>
        <translation>quedan %1 min</translation>
    </message>
</context>
</TS>
