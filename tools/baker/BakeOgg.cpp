/*
 * Turns interleaved PCM into an OGG Vorbis stream in memory and back, and searches for the input
 * level that makes the decoded clip hit its target peak. Encode drives libvorbis and libogg from
 * headers to the final page; Decode uses stb_vorbis. EncodeAtPeak runs the two in a loop, scaling
 * from the untouched source on each attempt. Failure shows as an empty vector from Encode and
 * false from Decode.
 */
#include "tools/baker/BakeOgg.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {
// The page points into memory owned by the ogg stream, so its bytes are copied before the next
// libogg call can reuse them.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<uint8_t> BakeOgg::Encode(const BakePcm& pcm, uint32_t serial, float quality) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // libogg takes the serial as an int, so the top bit is dropped to keep it non-negative:
    // 0x80000001 becomes 1.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));

    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    // The three Vorbis header packets must come first and in this order. The flush that follows
    // closes their last page, so that audio begins on a fresh one as the format requires.
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) Append(out, page);

    const size_t frames = pcm.Frames();
    const size_t chunk = 4096;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // n reaches 0 once the input is used up, and that extra round ends the stream: 10000
        // frames go in as 4096, 4096, 1808 and 0. An empty clip starts with the 0 round.
        size_t n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c) buffer[c][i] = pcm.samples[(done + i) * pcm.channels + c];
            done += n;
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Ensures the loop ends even if no page marked end-of-stream came out while draining;
        // whatever is still buffered is written first.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page)) Append(out, page);
            eos = true;
        }
    }
    // Torn down in reverse order of setup, with vorbis_info last because the encoder state refers
    // to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool BakeOgg::Decode(const std::vector<uint8_t>& ogg, BakePcm& out) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    int frames = stb_vorbis_decode_memory(ogg.data(), static_cast<int>(ogg.size()), &channels, &rate, &data);
    if (frames < 0 || !data) return false;
    out.channels = channels;
    out.rate = rate;
    // stb_vorbis counts frames per channel, so 100 stereo frames give 200 samples. It allocates
    // the buffer with malloc, hence the free below.
    out.samples.resize(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = data[i] / 32768.0f;
    std::free(data);
    return true;
}

std::vector<uint8_t> BakeOgg::EncodeAtPeak(const BakePcm& pcm, uint32_t serial, double* decodedPeakDb) {
    // The decoded peak follows the input level only roughly: Vorbis's choices step it by a tenth
    // of a dB or two. Correct by the error until the target is crossed, then halve the bracket;
    // keep the closest attempt.
    const double target = pcm.peakDb;
    std::vector<uint8_t> best;
    double bestPeak = -1000;
    double gainDb = 0, lowDb = 0, highDb = 0;  // bracket of input gains: decoded under / over target
    bool haveLow = false, haveHigh = false;
    BakePcm scaled = pcm;
    for (int attempt = 0; attempt < 10; ++attempt) {
        float scale = static_cast<float>(std::pow(10.0, gainDb / 20.0));
        for (size_t i = 0; i < pcm.samples.size(); ++i) scaled.samples[i] = pcm.samples[i] * scale;
        std::vector<uint8_t> ogg = Encode(scaled, serial);
        BakePcm back;
        if (!Decode(ogg, back)) {
            if (best.empty()) best = std::move(ogg);
            break;
        }
        double peak = BakeSynth::PeakDb(back.samples);
        double error = target - peak;
        if (best.empty() || std::abs(error) < std::abs(target - bestPeak)) {
            best = std::move(ogg);
            bestPeak = peak;
        }
        // Near silence also stops the search, since adding the error would ask for a gain of
        // hundreds of dB.
        if (std::abs(error) < 0.05 || peak < -200) break;
        if (error > 0) { lowDb = gainDb; haveLow = true; }
        else { highDb = gainDb; haveHigh = true; }
        // With a target of -3 dB, a first decode at -2.8 sets highDb to 0 and tries -0.2. If that
        // decodes at -3.1, lowDb becomes -0.2 and the next gain is the midpoint, -0.1.
        gainDb = haveLow && haveHigh ? (lowDb + highDb) / 2 : gainDb + error;
        if (haveLow && haveHigh && highDb - lowDb < 0.002) break;  // a step in the encoder's level
    }
    if (decodedPeakDb) *decodedPeakDb = bestPeak;
    return best;
}
