// Ogg Vorbis encoding of the track (see OggOut.h). The quality setting and the stream's serial
// number are fixed so every build writes identical bytes.
#include "OggOut.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace musicgen {

namespace {

constexpr float vorbisQuality = 0.7f;  // about 190 kbit/s for stereo at 44100 Hz; less overshoot than lower settings
constexpr int oggSerialNumber = 0x42726d76;  // any fixed value; a random one would change the bytes
// The track goes to the encoder in chunks of this many frames; the last chunk may be shorter.
constexpr long framesPerBlock = 4096;

// unique_ptr deleter, so every early return closes the temporary file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Owns the encoder's state for one file.
struct Encoder {
    vorbis_info e_info{};
    vorbis_comment e_comment{};
    vorbis_dsp_state e_dsp{};
    vorbis_block e_block{};
    ogg_stream_state e_stream{};
    // This is set only once dsp, block and stream are initialised, so the destructor clears them
    // only then. Info and comment are always cleared because the constructor initialises them.
    bool e_started = false;

    Encoder() {
        vorbis_info_init(&e_info);
        vorbis_comment_init(&e_comment);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    // Teardown runs in reverse order of setup: stream, block and dsp go before comment and info.
    ~Encoder() {
        if (e_started) {
            ogg_stream_clear(&e_stream);
            vorbis_block_clear(&e_block);
            vorbis_dsp_clear(&e_dsp);
        }
        vorbis_comment_clear(&e_comment);
        vorbis_info_clear(&e_info);
    }
};

// Writes the header, then the body; false if either write is short.
bool writePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
               static_cast<std::size_t>(page.body_len);
}

// Moves every finished packet of the analysis into pages and the pages into the file.
bool drainPackets(Encoder& e, std::FILE* file) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.e_dsp, &e.e_block) == 1) {
        vorbis_analysis(&e.e_block, nullptr);
        vorbis_bitrate_addblock(&e.e_block);
        // Packets come out through the bitrate manager, since the encoder was set up for VBR
        // quality.
        while (vorbis_bitrate_flushpacket(&e.e_dsp, &packet) == 1) {
            ogg_stream_packetin(&e.e_stream, &packet);
            // pageout returns a page only when one is full; a partly filled page waits for a later
            // call or the final flush.
            while (ogg_stream_pageout(&e.e_stream, &page) != 0) {
                if (!writePage(file, page)) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

std::string writeOggVorbis(const StereoBuffer& track, const std::string& path) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.e_info, 2, sampleRate, vorbisQuality) != 0) {
        return "vorbis encoder refused 2 channels at 44100 Hz";
    }
    vorbis_comment_add_tag(&e.e_comment, "TITLE", "Brimvale");
    if (vorbis_analysis_init(&e.e_dsp, &e.e_info) != 0 || vorbis_block_init(&e.e_dsp, &e.e_block) != 0) {
        return "vorbis encoder failed to start";
    }
    ogg_stream_init(&e.e_stream, oggSerialNumber);
    e.e_started = true;

    // Output goes to path.part and is renamed at the end, so path is replaced only by a complete
    // file.
    const std::string temporary = path + ".part";
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
    if (!file) {
        return "cannot create " + temporary;
    }
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codebooks;
    // The three header packets must enter the stream first, in this order, before any audio.
    vorbis_analysis_headerout(&e.e_dsp, &e.e_comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&e.e_stream, &header);
    ogg_stream_packetin(&e.e_stream, &commentHeader);
    ogg_stream_packetin(&e.e_stream, &codebooks);
    ogg_page page;
    // The headers get pages of their own so audio starts on a fresh page.
    while (ogg_stream_flush(&e.e_stream, &page) != 0) {
        if (!writePage(file.get(), page)) {
            return "cannot write " + temporary;
        }
    }

    // The frame count comes from the left channel; the right one must be at least as long.
    const auto frames = static_cast<long>(track.sb_left.size());
    for (long first = 0; first < frames; first += framesPerBlock) {
        // For example, 100000 frames make 24 full chunks (98304 frames) and a last chunk of 1696.
        const long count = std::min(framesPerBlock, frames - first);
        float** channels = vorbis_analysis_buffer(&e.e_dsp, static_cast<int>(count));
        for (long n = 0; n < count; ++n) {
            channels[0][n] = track.sb_left[static_cast<std::size_t>(first + n)];
            channels[1][n] = track.sb_right[static_cast<std::size_t>(first + n)];
        }
        vorbis_analysis_wrote(&e.e_dsp, static_cast<int>(count));
        if (!drainPackets(e, file.get())) {
            return "cannot write " + temporary;
        }
    }
    // Writing zero frames marks the end of the stream, so the encoder emits its last packets.
    vorbis_analysis_wrote(&e.e_dsp, 0);
    if (!drainPackets(e, file.get())) {
        return "cannot write " + temporary;
    }
    // Flush forces out the last partial page, which pageout would hold back.
    while (ogg_stream_flush(&e.e_stream, &page) != 0) {
        if (!writePage(file.get(), page)) {
            return "cannot write " + temporary;
        }
    }
    // release() keeps the deleter from closing the file a second time; fclose can still fail on
    // buffered data.
    if (std::fclose(file.release()) != 0) {
        return "cannot write " + temporary;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        return "cannot rename " + temporary + " to " + path;
    }
    return "";
}

}  // namespace musicgen
