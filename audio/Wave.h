#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/WaveFormat.h"
#include "core/Exception.h"

class QDataStream;

VERDANEL_DECLARE_EXCEPTION(EWave, Exception)
// A named sound missing from the program's compiled-in resources.
VERDANEL_DECLARE_EXCEPTION(EResNotFound, Exception)
// Stored wave data that ends before its declared length.
VERDANEL_DECLARE_EXCEPTION(EReadError, Exception)

// Holds one sound as the complete image of a WAV file and reads its PCM format.
// Writes to the format properties are accepted and dropped: the format always
// comes from the image.
class TWave : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint32 AvgBytesPerSecond READ AvgBytesPerSecond WRITE setAvgBytesPerSecond)
    Q_PROPERTY(quint16 BitsPerSample READ BitsPerSample WRITE setBitsPerSample)
    Q_PROPERTY(quint16 BlockAlign READ BlockAlign WRITE setBlockAlign)
    Q_PROPERTY(quint16 Channels READ Channels WRITE setChannels)
    Q_PROPERTY(bool HasWaveData READ HasWaveData WRITE setHasWaveData STORED false)
    Q_PROPERTY(quint32 SamplesPerSecond READ SamplesPerSecond WRITE setSamplesPerSecond)
    Q_PROPERTY(bool Synchronous READ Synchronous WRITE setSynchronous)
    Q_PROPERTY(bool TestWave READ TestWave WRITE setTestWave STORED false)
    Q_PROPERTY(quint32 WaveSize READ WaveSize WRITE setWaveSize)
    Q_PROPERTY(QString WaveLoadFile READ WaveLoadFile WRITE setWaveLoadFile STORED false)

public:
    explicit TWave(QObject* owner = nullptr);
    ~TWave() override;

    uint32_t AvgBytesPerSecond() const { return avgBytesPerSecond_; }
    void setAvgBytesPerSecond(uint32_t value) { spare32_ = value; }
    uint16_t BitsPerSample() const { return bitsPerSample_; }
    void setBitsPerSample(uint16_t value) { spare16_ = value; }
    uint16_t BlockAlign() const { return blockAlign_; }
    void setBlockAlign(uint16_t value) { spare16_ = value; }
    uint16_t Channels() const { return channels_; }
    void setChannels(uint16_t value) { spare16_ = value; }
    bool HasWaveData() const { return sampleData_ != nullptr; }
    // False drops a parsed wave; True and a wave that did not parse are left alone.
    virtual void setHasWaveData(bool value);
    uint32_t SamplesPerSecond() const { return samplesPerSecond_; }
    void setSamplesPerSecond(uint32_t value) { spare32_ = value; }
    bool Synchronous() const { return synchronous_; }
    void setSynchronous(bool value) { synchronous_ = value; }
    bool TestWave() const { return testWave_; }
    // True plays the sound; nothing is stored.
    void setTestWave(bool value);
    uint32_t WaveSize() const { return waveSize_; }
    void setWaveSize(uint32_t value) { spare32_ = value; }
    QString WaveLoadFile() const { return waveLoadFile_; }
    // A non-empty name loads that file; the name itself is not kept.
    void setWaveLoadFile(const QString& fileName);

    // Each load first drops the held sound; errors propagate to the caller.
    // A file whose image does not parse is not kept (its format values are).
    virtual void LoadFromFile(const QString& fileName);
    // The sound compiled into the program as ":/wave/<resourceName>".
    virtual void LoadFromResource(const QString& resourceName);
    // Hand the image to the system sound player, repeating / once. An image
    // whose parse failed is handed over too.
    virtual void PlayLooped();
    virtual void Play();

    // A stretch of the sample range, in bytes.
    struct Take {
        uint32_t offset = 0;
        uint32_t bytes = 0;
    };
    // The takes the file's cue points mark, in order: each runs to the next
    // one or to the end. A parsed wave without them is one take, the whole
    // range; no wave, none.
    size_t TakeCount() const;
    // The whole range for an index out of range.
    Take TakeAt(size_t index) const;

    void ClearWave();
    void ParseWave();
    void GetWaveFormat(WAVEFORMATEX& format) const;

    // The stored form: 32-bit little-endian length N, then N image bytes.
    void ReadWaveData(QDataStream& stream);
    void WriteWaveData(QDataStream& stream) const;

protected:
    // Null when no image is held. Never changed in place: a load replaces it.
    const std::shared_ptr<const QByteArray>& WaveImage() const { return waveImage_; }
    int32_t WaveImageSize() const { return waveImageSize_; }
    // First sample byte of a parsed wave (WaveSize bytes follow); null when none.
    const uint8_t* SampleData() const { return sampleData_; }

private:
    void setImage(std::shared_ptr<const QByteArray> image);

    uint32_t spare32_ = 0;
    uint16_t spare16_ = 0;
    QString waveLoadFile_;
    std::shared_ptr<const QByteArray> waveImage_;
    int32_t waveImageSize_ = 0;
    const uint8_t* sampleData_ = nullptr;
    uint32_t waveSize_ = 0;
    std::vector<uint32_t> takeStarts_;
    uint32_t avgBytesPerSecond_ = 0;
    uint16_t bitsPerSample_ = 0;
    uint16_t blockAlign_ = 0;
    uint16_t channels_ = 0;
    uint32_t samplesPerSecond_ = 0;
    bool testWave_ = false;
    bool synchronous_ = false;
};
