#include <gtest/gtest.h>

#include "DeviceOnCaptureSink.h"
#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveFormat.h"
#include "core/SystemMessage.h"

#include <QCoreApplication>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class DSoundTest : public DeviceOnCaptureSink {
protected:
    DirectSoundBufferPtr secondary(const WAVEFORMATEX& format, uint32_t bytes) {
        DSBUFFERDESC desc{DSBUFFERDESC_SIZE, DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME, bytes, 0,
                          &format};
        DirectSoundBufferPtr buffer;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        return buffer;
    }
};

}  // namespace

TEST(DSErrorText, GivesTheSentenceOfEveryCode) {
    const struct {
        uint32_t code;
        const char* text;
    } rows[] = {
        {0x00000000, "The request completed successfully."},
        {0x8878000A,
         "The request failed because resources, such as a priority level, were already in use by "
         "another caller."},
        {0x8878001E,
         "The control (volume, pan, and so forth) requested by the caller is not available."},
        {0x88780032, "This function is not valid for the current state of this object."},
        {0x88780046,
         "The caller does not have the priority level required for the function to succeed."},
        {0x88780064, "The specified wave format is not supported."},
        {0x88780078, "No sound driver is available for use."},
        {0x88780082, "The object is already initialized."},
        {0x88780096, "The buffer memory has been lost and must be restored."},
        {0x887800A0,
         "Another application has a higher priority level, preventing this call from succeeding."},
        {0x887800AA,
         "The IDirectSound::Initialize method has not been called or has not been called "
         "successfully before other methods were called."},
        {0x80004001, "The function called is not supported at this time."},
        {0x80004002, "The requested COM interface is not available."},
        {0x80004005, "An undetermined error occurred inside the DirectSound subsystem."},
        {0x80040110, "The object does not support aggregation."},
        {0x8007000E,
         "The DirectSound subsystem could not allocate sufficient memory to complete the "
         "caller\xC2\xB4s request."},
        {0x80070057, "An invalid parameter was passed to the returning function."},
        {0x00000001, "Unrecognized Error"},
        {0x88780001, "Unrecognized Error"},
        {0xFFFFFFFF, "Unrecognized Error"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DSErrorText(hresult(row.code)), QString::fromUtf8(row.text))
            << std::hex << row.code;
}

TEST(LoadDirectSoundLibrary, MissingLibraryIsReportedOnceAndLeavesTheEntryPointsNull) {
    QCoreApplication::setApplicationName("Verdanel");
    QStringList shown;
    setSystemMessageHandler([&](const QString& title, const QString& text, MessageIcon) {
        shown << title + "|" + text;
    });
    LoadDirectSoundLibrary("libasound-that-does-not-exist.so.9");
    EXPECT_EQ(DirectSoundCreate, nullptr);
    EXPECT_EQ(DirectSoundEnumerateA, nullptr);
    LoadDirectSoundLibrary("libasound-that-does-not-exist.so.9");
    setSystemMessageHandler(nullptr);
    EXPECT_EQ(shown, QStringList{"Verdanel|Failed to Load DirectSound Library"});

    LoadDirectSoundLibrary();
    EXPECT_NE(DirectSoundCreate, nullptr);
    EXPECT_NE(DirectSoundEnumerateA, nullptr);
}

TEST_F(DSoundTest, CreateRefusesWhatItCannotDo) {
    DirectSoundPtr other;
    int outer = 0;
    EXPECT_EQ(DirectSoundCreate(nullptr, &other, &outer), DSERR_NOAGGREGATION);
    const GUID someDevice{1, 2, 3, {4}};
    EXPECT_EQ(DirectSoundCreate(&someDevice, &other, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(DirectSoundCreate(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(DSoundTest, SecondaryBufferFormatsAndSizes) {
    const WAVEFORMATEX zero{};
    const struct {
        WAVEFORMATEX format;
        uint32_t bytes;
        HRESULT result;
    } rows[] = {
        {pcm(2, 16, 44100), 4000, DS_OK},
        {pcm(1, 8, 8000), 4000, DS_OK},
        {pcm(1, 16, 100000), 4000, DS_OK},
        {zero, 0, DSERR_INVALIDPARAM},
        {zero, 4000, DSERR_BADFORMAT},
        {pcm(2, 24, 44100), 4000, DSERR_BADFORMAT},
        {pcm(3, 16, 44100), 4000, DSERR_BADFORMAT},
        {pcm(2, 16, 99), 4000, DSERR_BADFORMAT},
        {pcm(2, 16, 100001), 4000, DSERR_BADFORMAT},
        {{2, 2, 44100, 176400, 4, 16, 0}, 4000, DSERR_BADFORMAT},
        {{1, 2, 44100, 176400, 2, 16, 0}, 4000, DSERR_BADFORMAT},
    };
    for (const auto& row : rows) {
        DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0xE2, row.bytes, 0, &row.format};
        DirectSoundBufferPtr buffer;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), row.result)
            << row.format.nChannels << " " << row.format.wBitsPerSample << " "
            << row.format.nSamplesPerSec << " " << row.bytes;
        EXPECT_EQ(buffer != nullptr, row.result == DS_OK);
    }
}

TEST_F(DSoundTest, PrimaryBufferTakesAFormatOnlyAbovePriorityNormal) {
    DSBUFFERDESC desc{DSBUFFERDESC_SIZE, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    DirectSoundBufferPtr primary;
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    const WAVEFORMATEX format = pcm(2, 16, 22050);
    EXPECT_EQ(primary->SetFormat(&format), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(primary->SetFormat(&format), DS_OK);
    const WAVEFORMATEX bad = pcm(2, 12, 22050);
    EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, 5), DSERR_INVALIDPARAM);
    desc.dwBufferBytes = 100;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &primary, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(DSoundTest, CapsAndSpeakerConfiguration) {
    DSCAPS caps{};
    EXPECT_EQ(device->GetCaps(&caps), DSERR_INVALIDPARAM);
    caps.dwSize = DSCAPS_SIZE;
    ASSERT_EQ(device->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwMinSecondarySampleRate, 100u);
    EXPECT_EQ(caps.dwMaxSecondarySampleRate, 100000u);
    EXPECT_TRUE(caps.dwFlags & DSCAPS_SECONDARY16BIT);

    uint32_t config = 0;
    ASSERT_EQ(device->GetSpeakerConfig(&config), DS_OK);
    EXPECT_EQ(config, DSSPEAKER_STEREO);
    EXPECT_EQ(device->SetSpeakerConfig(DSSPEAKER_HEADPHONE), DS_OK);
    EXPECT_EQ(device->SetSpeakerConfig(0x106), DSERR_INVALIDPARAM);
    device->GetSpeakerConfig(&config);
    EXPECT_EQ(config, DSSPEAKER_HEADPHONE);
}

TEST_F(DSoundTest, LockGivesTheMemoryInOneOrTwoRegions) {
    auto buffer = secondary(pcm(1, 16, 44100), 1000);
    void *a1 = nullptr, *a2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_EQ(buffer->Lock(0, 1000, &a1, &n1, &a2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 1000u);
    EXPECT_EQ(a2, nullptr);
    EXPECT_EQ(n2, 0u);
    EXPECT_EQ(buffer->Unlock(a1, n1, nullptr, 0), DS_OK);

    void* start = a1;
    ASSERT_EQ(buffer->Lock(800, 300, &a1, &n1, &a2, &n2, 0), DS_OK);
    EXPECT_EQ(static_cast<char*>(a1) - static_cast<char*>(start), 800);
    EXPECT_EQ(n1, 200u);
    EXPECT_EQ(a2, start);
    EXPECT_EQ(n2, 100u);
    EXPECT_EQ(buffer->Unlock(a1, n1, a2, n2), DS_OK);

    EXPECT_EQ(buffer->Lock(1000, 10, &a1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 1001, &a1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    int elsewhere = 0;
    EXPECT_EQ(buffer->Unlock(&elsewhere, 4, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DSoundTest, ABufferOverSamplesPlaysThemWhereTheyLieAndLocksACopyOfItsOwn) {
    auto samples = std::make_shared<std::vector<int16_t>>(std::vector<int16_t>{1, 2, 3, 4});
    const auto* at = reinterpret_cast<const uint8_t*>(samples->data());
    const WAVEFORMATEX format = pcm(1, 16, 44100);
    DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0xE2, 8, 0, &format};
    DirectSoundBufferPtr buffer;
    ASSERT_EQ(device->CreateSoundBufferOver(&desc, samples, at, &buffer), DS_OK);
    const auto plays = [&](std::vector<int16_t> expected) {
        buffer->SetCurrentPosition(0);
        buffer->Play(0, 0, 0);
        const std::vector<float> out = AudioOutput::instance().renderCapture(4);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(out[2 * i], expected[i] / 32768.0f) << i;
    };
    (*samples)[0] = 500;  // not copied: the buffer plays what lies there now
    plays({500, 2, 3, 4});

    void *a1 = nullptr, *a2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_EQ(buffer->Lock(0, 8, &a1, &n1, &a2, &n2, 0), DS_OK);
    ASSERT_NE(a1, static_cast<const void*>(at));
    EXPECT_EQ(std::memcmp(a1, at, 8), 0);
    static_cast<int16_t*>(a1)[1] = -7;
    EXPECT_EQ(buffer->Unlock(a1, n1, nullptr, 0), DS_OK);
    EXPECT_EQ(buffer->Unlock(samples->data(), 8, nullptr, 0), DSERR_INVALIDPARAM);
    plays({500, -7, 3, 4});
    EXPECT_EQ(*samples, (std::vector<int16_t>{500, 2, 3, 4}));
}

TEST_F(DSoundTest, ADuplicateOfABufferOverSamplesHearsWhatALockWrites) {
    const auto samples = std::make_shared<const std::vector<int16_t>>(std::vector<int16_t>{1, 2});
    const WAVEFORMATEX format = pcm(1, 16, 44100);
    DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0xE2, 4, 0, &format};
    DirectSoundBufferPtr original, duplicate;
    ASSERT_EQ(device->CreateSoundBufferOver(
                  &desc, samples, reinterpret_cast<const uint8_t*>(samples->data()), &original),
              DS_OK);
    ASSERT_EQ(device->DuplicateSoundBuffer(original, &duplicate), DS_OK);
    void* a1 = nullptr;
    uint32_t n1 = 0;
    ASSERT_EQ(original->Lock(0, 4, &a1, &n1, nullptr, nullptr, 0), DS_OK);
    static_cast<int16_t*>(a1)[0] = 900;
    original->Unlock(a1, n1, nullptr, 0);
    duplicate->Play(0, 0, 0);
    const std::vector<float> out = AudioOutput::instance().renderCapture(2);
    EXPECT_EQ(out[0], 900 / 32768.0f);
    EXPECT_EQ(out[2], 2 / 32768.0f);
    EXPECT_EQ(*samples, (std::vector<int16_t>{1, 2}));
}

TEST_F(DSoundTest, ABufferOverSamplesRefusesWhatABufferOfItsOwnRefuses) {
    const auto samples = std::make_shared<const std::vector<uint8_t>>(4000);
    const uint8_t* at = samples->data();
    const WAVEFORMATEX good = pcm(2, 16, 44100);
    const WAVEFORMATEX bad = pcm(2, 24, 44100);
    const struct {
        const char* name;
        uint32_t flags;
        uint32_t bytes;
        const WAVEFORMATEX* format;
        std::shared_ptr<const void> owner;
        const uint8_t* samples;
        HRESULT result;
    } rows[] = {
        {"good", 0xE2, 4000, &good, samples, at, DS_OK},
        {"no samples", 0xE2, 4000, &good, samples, nullptr, DSERR_INVALIDPARAM},
        {"no owner", 0xE2, 4000, &good, nullptr, at, DSERR_INVALIDPARAM},
        {"primary", DSBCAPS_PRIMARYBUFFER, 4000, &good, samples, at, DSERR_INVALIDPARAM},
        {"too short", 0xE2, 2, &good, samples, at, DSERR_INVALIDPARAM},
        {"no format", 0xE2, 4000, nullptr, samples, at, DSERR_INVALIDPARAM},
        {"bad format", 0xE2, 4000, &bad, samples, at, DSERR_BADFORMAT},
    };
    for (const auto& row : rows) {
        DSBUFFERDESC desc{DSBUFFERDESC_SIZE, row.flags, row.bytes, 0, row.format};
        DirectSoundBufferPtr buffer;
        EXPECT_EQ(device->CreateSoundBufferOver(&desc, row.owner, row.samples, &buffer), row.result)
            << row.name;
        EXPECT_EQ(buffer != nullptr, row.result == DS_OK) << row.name;
    }
}

TEST_F(DSoundTest, ControlsCheckTheirRanges) {
    auto buffer = secondary(pcm(2, 16, 22050), 4000);
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(100001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(4001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Play(0, 1, 0), DSERR_INVALIDPARAM);

    uint32_t frequency = 0;
    ASSERT_EQ(buffer->SetFrequency(30000), DS_OK);
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 30000u);
    ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 22050u);
    EXPECT_EQ(buffer->SetFormat(nullptr), DSERR_INVALIDCALL);
}
