#include "audio/Wave.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <span>

#include "audio/FileImage.h"
#include "audio/RiffReader.h"
#include "audio/SystemSound.h"

TWave::TWave(QObject* owner) : QObject(owner) {}

TWave::~TWave() {
    ClearWave();
}

void TWave::setHasWaveData(bool value) {
    if (!value && HasWaveData())
        ClearWave();
}

void TWave::setTestWave(bool value) {
    if (value)
        Play();
}

void TWave::setWaveLoadFile(const QString& fileName) {
    if (!fileName.isEmpty())
        LoadFromFile(fileName);
}

void TWave::LoadFromFile(const QString& fileName) {
    ClearWave();
    setImage(readFileImage(fileName));
    try {
        ParseWave();
    } catch (...) {
        // A file may be as large as a WAV can be: what did not parse is not kept.
        waveImage_.reset();
        waveImageSize_ = 0;
        throw;
    }
}

void TWave::LoadFromResource(const QString& resourceName) {
    ClearWave();
    // Only a plain name: no way out of the program's sound resources.
    const bool plainName = !resourceName.isEmpty() && !resourceName.contains(u'/') &&
                           !resourceName.contains(u'\\') && resourceName != u"." &&
                           resourceName != u"..";
    QFile resource(QStringLiteral(":/wave/") + resourceName);
    if (!plainName || !resource.open(QIODevice::ReadOnly))
        throw EResNotFound(
            QCoreApplication::translate("Wave", "Resource %1 not found").arg(resourceName));
    setImage(std::make_shared<const QByteArray>(resource.readAll()));
    ParseWave();
}

void TWave::PlayLooped() {
    if (waveImage_)
        systemsound::play(waveImage_, true);
}

void TWave::Play() {
    if (!waveImage_)
        return;
    if (synchronous_)
        systemsound::playSync(waveImage_);
    else
        systemsound::play(waveImage_, false);
}

void TWave::ClearWave() {
    waveImage_.reset();
    waveImageSize_ = 0;
    sampleData_ = nullptr;
    waveSize_ = 0;
    takeStarts_.clear();
    avgBytesPerSecond_ = 0;
    bitsPerSample_ = 0;
    blockAlign_ = 0;
    channels_ = 0;
    samplesPerSecond_ = 0;
}

void TWave::ParseWave() {
    // A memory reader needs at least one byte to read from.
    if (!waveImage_ || waveImage_->isEmpty())
        throw EWave(QCoreApplication::translate("Wave", "Could not open Wave File"));
    const auto* bytes = reinterpret_cast<const uint8_t*>(waveImage_->constData());
    const riff::WaveLayout w =
        riff::readWave(std::span(bytes, static_cast<size_t>(waveImage_->size())));
    if (w.formatRead) {
        channels_ = w.channels;
        samplesPerSecond_ = w.samplesPerSec;
        avgBytesPerSecond_ = w.avgBytesPerSec;
        blockAlign_ = w.blockAlign;
        bitsPerSample_ = w.bitsPerSample;
    }
    switch (w.outcome) {
        case riff::Outcome::Loaded:
            sampleData_ = bytes + w.sampleOffset;
            waveSize_ = w.sampleSize;
            takeStarts_ = w.takeStarts;
            return;
        case riff::Outcome::NoWaveForm:
            throw EWave(QCoreApplication::translate("Wave", "Not a valid Wave File"));
        case riff::Outcome::NoFormatChunk:
            throw EWave(QCoreApplication::translate("Wave", "Wave format chunk not found"));
        case riff::Outcome::FormatReadFailed:
            throw EWave(QCoreApplication::translate("Wave", "Read of format chunk failed"));
        case riff::Outcome::NoDataChunk:
            throw EWave(QCoreApplication::translate("Wave", "Wave data chunk not found"));
    }
}

size_t TWave::TakeCount() const {
    if (!HasWaveData())
        return 0;
    return std::max<size_t>(takeStarts_.size(), 1);
}

TWave::Take TWave::TakeAt(size_t index) const {
    if (index >= takeStarts_.size())
        return {0, waveSize_};
    const uint32_t end = index + 1 < takeStarts_.size() ? takeStarts_[index + 1] : waveSize_;
    return {takeStarts_[index], end - takeStarts_[index]};
}

void TWave::GetWaveFormat(WAVEFORMATEX& format) const {
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels_;
    format.nSamplesPerSec = samplesPerSecond_;
    format.nAvgBytesPerSec = avgBytesPerSecond_;
    format.nBlockAlign = blockAlign_;
    format.wBitsPerSample = bitsPerSample_;
    format.cbSize = 0;
}

void TWave::ReadWaveData(QDataStream& stream) {
    ClearWave();
    char length[4];
    if (stream.readRawData(length, 4) != 4)
        throw EReadError(QCoreApplication::translate("Wave", "Stream read error"));
    waveImageSize_ = qFromLittleEndian<int32_t>(length);
    if (waveImageSize_ <= 0)
        return;
    // Read in pieces so that a damaged length costs no more memory than the
    // stream really holds.
    QByteArray bytes;
    constexpr qsizetype kPiece = 1 << 16;
    while (bytes.size() < waveImageSize_) {
        const qsizetype want = std::min<qsizetype>(kPiece, waveImageSize_ - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + want);
        const int got = stream.readRawData(bytes.data() + at, static_cast<int>(want));
        if (got != want) {
            ClearWave();
            throw EReadError(QCoreApplication::translate("Wave", "Stream read error"));
        }
    }
    setImage(std::make_shared<const QByteArray>(std::move(bytes)));
    ParseWave();
}

void TWave::WriteWaveData(QDataStream& stream) const {
    char length[4];
    qToLittleEndian<int32_t>(waveImageSize_, length);
    stream.writeRawData(length, 4);
    if (waveImageSize_ > 0)
        stream.writeRawData(waveImage_->constData(), waveImageSize_);
}

void TWave::setImage(std::shared_ptr<const QByteArray> image) {
    // The size is kept as the stored form's signed 32-bit count.
    waveImageSize_ = static_cast<int32_t>(image->size());
    waveImage_ = std::move(image);
}
