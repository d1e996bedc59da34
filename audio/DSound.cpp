#include "audio/DSound.h"

#include <QCoreApplication>

#include "audio/AlsaLibrary.h"
#include "audio/AudioOutput.h"
#include "audio/SoftDirectSound.h"
#include "core/SystemMessage.h"

DirectSoundCreateProc DirectSoundCreate = nullptr;
DirectSoundEnumerateProc DirectSoundEnumerateA = nullptr;

void LoadDirectSoundLibrary(const char* soname) {
    static bool failureShown = false;
    // A reload must not pull the library from under the render thread.
    AudioOutput::instance().shutdown();
    DirectSoundCreate = nullptr;
    DirectSoundEnumerateA = nullptr;
    if (!alsa::load(soname)) {
        if (!failureShown) {
            failureShown = true;
            showSystemMessage(
                QCoreApplication::translate("DSound", "Failed to Load DirectSound Library"));
        }
        return;
    }
    DirectSoundCreate = &softds::create;
    DirectSoundEnumerateA = &softds::enumerate;
}

void UnloadDirectSoundLibrary() {
    AudioOutput::instance().shutdown();
    DirectSoundCreate = nullptr;
    DirectSoundEnumerateA = nullptr;
    alsa::unload();
}

QString DSErrorText(HRESULT code) {
    // The texts are UTF-8 source; "caller´s" carries the acute accent U+00B4.
    switch (static_cast<uint32_t>(code)) {
        case 0x00000000:
            return QCoreApplication::translate("DSound", "The request completed successfully.");
        case 0x8878000A:
            return QCoreApplication::translate(
                "DSound",
                "The request failed because resources, such as a priority level, were already "
                "in use by another caller.");
        case 0x8878001E:
            return QCoreApplication::translate(
                "DSound",
                "The control (volume, pan, and so forth) requested by the caller is not "
                "available.");
        case 0x88780032:
            return QCoreApplication::translate(
                "DSound", "This function is not valid for the current state of this object.");
        case 0x88780046:
            return QCoreApplication::translate(
                "DSound",
                "The caller does not have the priority level required for the function to "
                "succeed.");
        case 0x88780064:
            return QCoreApplication::translate("DSound",
                                               "The specified wave format is not supported.");
        case 0x88780078:
            return QCoreApplication::translate("DSound", "No sound driver is available for use.");
        case 0x88780082:
            return QCoreApplication::translate("DSound", "The object is already initialized.");
        case 0x88780096:
            return QCoreApplication::translate(
                "DSound", "The buffer memory has been lost and must be restored.");
        case 0x887800A0:
            return QCoreApplication::translate(
                "DSound",
                "Another application has a higher priority level, preventing this call from "
                "succeeding.");
        case 0x887800AA:
            return QCoreApplication::translate(
                "DSound",
                "The IDirectSound::Initialize method has not been called or has not been "
                "called successfully before other methods were called.");
        case 0x80004001:
            return QCoreApplication::translate(
                "DSound", "The function called is not supported at this time.");
        case 0x80004002:
            return QCoreApplication::translate("DSound",
                                               "The requested COM interface is not available.");
        case 0x80004005:
            return QCoreApplication::translate(
                "DSound", "An undetermined error occurred inside the DirectSound subsystem.");
        case 0x80040110:
            return QCoreApplication::translate("DSound",
                                               "The object does not support aggregation.");
        case 0x8007000E:
            return QCoreApplication::translate(
                "DSound",
                "The DirectSound subsystem could not allocate sufficient memory to complete the "
                "caller\u00B4s request.");
        case 0x80070057:
            return QCoreApplication::translate(
                "DSound", "An invalid parameter was passed to the returning function.");
        default:
            return QCoreApplication::translate("DSound", "Unrecognized Error");
    }
}
