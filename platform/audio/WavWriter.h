#pragma once
// A 16-bit PCM WAV file written as the mix is rendered; the header's sizes are filled in on Close.
#include <cstdint>
#include <cstdio>
#include <string>

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::string& path, int rate, int channels);
    // Interleaved floats in -1..1 (clamped).
    void Write(const float* samples, size_t frames);
    void WriteSilence(size_t frames);
    // False if anything failed to write.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }
    uint64_t framesWritten() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    void WriteHeader(uint32_t dataBytes);
    std::FILE* file_ = nullptr;
    std::string path_;
    int rate_ = 0, channels_ = 0;
    uint64_t frames_ = 0;
    bool failed_ = false;
};
