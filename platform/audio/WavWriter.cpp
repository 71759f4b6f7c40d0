/*
 * Turns float samples into a 16-bit little-endian WAV file as they arrive. Open writes a header
 * with a data size of 0, Write and WriteSilence append and count frames, and Close goes back to
 * the start to rewrite the header with the final size. A failed write only sets failed_, which
 * Close reports.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
void Put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }
}  // namespace

bool WavWriter::Open(const std::string& path, int rate, int channels) {
    // Finishes a file still open first, while rate_, channels_ and frames_ still describe it.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    path_ = path;
    rate_ = rate;
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    WriteHeader(0);
    return !failed_;
}

void WavWriter::WriteHeader(uint32_t dataBytes) {
    uint8_t h[44];
    std::copy_n("RIFF", 4, h);
    // This size leaves out its own field and the tag before it: 44 - 8 = 36.
    Put32(h + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // integer PCM
    Put16(h + 22, uint16_t(channels_));
    Put32(h + 24, uint32_t(rate_));
    Put32(h + 28, uint32_t(rate_ * channels_ * 2));
    Put16(h + 32, uint16_t(channels_ * 2));
    Put16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    Put32(h + 40, dataBytes);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
}

void WavWriter::Write(const float* samples, size_t frames) {
    if (!file_ || frames == 0) return;
    size_t n = frames * static_cast<size_t>(channels_);
    std::vector<uint8_t> bytes(n * 2);
    for (size_t i = 0; i < n; ++i) {
        float s = std::clamp(samples[i], -1.f, 1.f);
        // 1 gives 32767 and -1 gives -32767; 0.5 gives 16383.5, rounded away from zero to 16384.
        Put16(&bytes[i * 2], static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.f))));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    frames_ += frames;
}

void WavWriter::WriteSilence(size_t frames) {
    if (!file_ || frames == 0) return;
    std::vector<uint8_t> zeros(frames * static_cast<size_t>(channels_) * 2, 0);
    if (std::fwrite(zeros.data(), 1, zeros.size(), file_) != zeros.size()) failed_ = true;
    frames_ += frames;
}

bool WavWriter::Close() {
    if (!file_) return !failed_;
    // The cap leaves room for the header's 36: 0xFFFFFFDB + 36 = 0xFFFFFFFF, the largest 32-bit
    // size.
    uint64_t bytes = frames_ * static_cast<uint64_t>(channels_) * 2;
    // A RIFF file cannot say more than 4 GiB; the data stays, the sizes saturate.
    uint32_t dataBytes = bytes > 0xFFFFFFDBull ? 0xFFFFFFDBu : static_cast<uint32_t>(bytes);
    if (std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
    else WriteHeader(dataBytes);
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}
