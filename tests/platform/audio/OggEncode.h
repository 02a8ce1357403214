/*
 * Encodes a sine tone as Ogg Vorbis in memory and returns the bytes as a string. The header
 * packets go out first, then the sine is written into the encoder's own buffer, and the analysis
 * loop turns it into packets that the drain lambda moves, page by page, into the result. The
 * library states are set up from info to block and cleared in the reverse order, since the later
 * ones point at the earlier.
 */
#pragma once
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <string>

namespace zk::testing {

/// Ogg Vorbis of a tone, made with the reference encoder.
inline std::string EncodeOggTone(float hz, int frames, int rate, int channels) {
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.4f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    ogg_page page;
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    // Flush forces out a page even when it is not full and returns 0 once nothing is waiting.
    auto drain = [&] {
        while (ogg_stream_flush(&stream, &page)) {
            out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
        }
    };
    // Vorbis wants sound to begin on a fresh page, so the headers are flushed before it.
    drain();
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = 0.4f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / rate));
    vorbis_analysis_wrote(&dsp, frames);
    // A count of zero marks the end of the input; without it the last blocks would stay in the
    // encoder.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            // Small pages, so a file cut short still holds whole pages of sound.
            drain();
        }
    }
    drain();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace zk::testing
