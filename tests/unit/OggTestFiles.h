// Small Ogg Vorbis files made on the spot for the audio tests and benchmark: tone sequences
// encoded with libvorbisenc, and an independent decode of a file to compare playback against.
#pragma once

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace ogg_test {

// Interleaved 16-bit samples of consecutive tones, tonesHz[i] lasting segmentFrames each; with two
// channels the right channel plays each tone an octave up, so the channels cannot be swapped unseen.
inline std::vector<std::int16_t> toneSequence(const std::vector<double>& tonesHz, int segmentFrames, int channels,
                                              long rate) {
    std::vector<std::int16_t> samples;
    const double pi = std::acos(-1.0);
    for (const double tone : tonesHz) {
        for (int i = 0; i < segmentFrames; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(rate);
            for (int channel = 0; channel < channels; ++channel) {
                samples.push_back(static_cast<std::int16_t>(12000.0 * std::sin(2.0 * pi * tone * (channel + 1) * t)));
            }
        }
    }
    return samples;
}

// The samples as an Ogg Vorbis file (quality 0.5, one logical stream of the given serial number).
inline std::vector<std::uint8_t> encodeOggVorbis(const std::vector<std::int16_t>& samples, int channels, long rate,
                                                 int serial = 20240501) {
    std::vector<std::uint8_t> bytes;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.5f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_page page;
    auto appendPage = [&bytes, &page] {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) appendPage();

    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::size_t done = 0;
    bool finished = false;
    while (!finished) {
        const std::size_t chunk = std::min<std::size_t>(1024, frames - done);
        if (chunk == 0) {
            vorbis_analysis_wrote(&dsp, 0);
            finished = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (std::size_t i = 0; i < chunk; ++i) {
                for (int channel = 0; channel < channels; ++channel) {
                    buffer[channel][i] =
                        samples[(done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] /
                        32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) appendPage();
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) appendPage();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

// Where each page of the bytes starts, as libogg's own page reader finds them.
inline std::vector<std::size_t> pageStarts(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::size_t> starts;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    std::size_t at = 0;
    for (long got; (got = ogg_sync_pageseek(&sync, &page)) != 0;) {
        if (got > 0) starts.push_back(at);
        at += static_cast<std::size_t>(got > 0 ? got : -got);
    }
    ogg_sync_clear(&sync);
    return starts;
}

// Sets the checksum of the page at byte `at` to match its bytes again, after a change made on purpose.
inline void resealPage(std::vector<std::uint8_t>& bytes, std::size_t at) {
    ogg_page page;
    page.header = &bytes[at];
    page.header_len = 27 + bytes[at + 26];
    page.body = &bytes[at + static_cast<std::size_t>(page.header_len)];
    long bodyBytes = 0;
    for (int i = 0; i < bytes[at + 26]; ++i) bodyBytes += bytes[at + 27 + static_cast<std::size_t>(i)];
    page.body_len = bodyBytes;
    ogg_page_checksum_set(&page);
}

// Moves the granule position of the file's last page by deltaFrames, the page's checksum made good
// again: the length the stream gives no longer matches what it decodes to.
inline void shiftLastGranule(std::vector<std::uint8_t>& bytes, std::int64_t deltaFrames) {
    const std::size_t at = pageStarts(bytes).back();
    std::int64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | bytes[at + 6 + static_cast<std::size_t>(i)];
    granule += deltaFrames;
    for (int i = 0; i < 8; ++i)
        bytes[at + 6 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(granule >> (8 * i));
    resealPage(bytes, at);
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The length the file gives, in frames, as libvorbisfile's own file reader reads it.
inline std::int64_t declaredFrames(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return -1;
    const std::int64_t frames = ov_pcm_total(&file, -1);
    ov_clear(&file);
    return frames;
}

// The file decoded by libvorbisfile's own file reader: interleaved native 16-bit samples.
inline std::vector<std::int16_t> referenceDecode(const std::string& path) {
    OggVorbis_File file;
    std::vector<std::int16_t> samples;
    if (ov_fopen(path.c_str(), &file) != 0) return samples;
    char chunk[8192];
    int section = 0;
    for (long got;
         (got = ov_read(&file, chunk, sizeof chunk, std::endian::native == std::endian::big, 2, 1, &section)) != 0;) {
        if (got < 0) continue;
        const auto* values = reinterpret_cast<const std::int16_t*>(chunk);
        samples.insert(samples.end(), values, values + got / 2);
    }
    ov_clear(&file);
    return samples;
}

// Why a file fails to decode when the frames it decodes to miss the length it gives; "" when they
// meet it.
inline std::string lengthMismatch(const std::string& path) {
    const std::int64_t declared = declaredFrames(path);
    const auto decoded = static_cast<std::int64_t>(referenceDecode(path).size() / 2);
    if (decoded < declared) {
        return "Ogg Vorbis stream ends after " + std::to_string(decoded) + " frames of the " +
               std::to_string(declared) + " it gives as its length";
    }
    if (decoded > declared) {
        return "Ogg Vorbis stream runs past the " + std::to_string(declared) + " frames it gives as its length";
    }
    return "";
}

// Power of one frequency in a run of one channel's samples (Goertzel).
inline double tonePower(const std::int16_t* interleaved, std::size_t frames, int channel, double hz, long rate) {
    const double coefficient = 2.0 * std::cos(2.0 * std::acos(-1.0) * hz / static_cast<double>(rate));
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double current =
            interleaved[i * 2 + static_cast<std::size_t>(channel)] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

}  // namespace ogg_test
