// Reading an Ogg Vorbis file back into samples (see OggIn.h).
#include "OggIn.h"

#include <vorbis/vorbisfile.h>

namespace musicmeter {

// Opens the file with libvorbisfile and records its rate, its channel count and the length its
// header announces, reserving both channel vectors when that length is positive. It then reads
// float blocks of up to 4096 frames until the stream ends, appending channel 0 to the left vector
// and channel 1 (channel 0 again for mono) to the right. A negative read stops decoding with a
// failure message but keeps the samples decoded so far. The file is cleared before returning,
// except when opening fails.
DecodedFile readOggVorbis(const std::string& path) {
    DecodedFile decoded;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        decoded.df_failure = path + ": not an Ogg Vorbis file or not readable";
        return decoded;
    }
    const vorbis_info* info = ov_info(&file, -1);
    decoded.df_pcm.pcm_rate = static_cast<int>(info->rate);
    decoded.df_channels = info->channels;
    decoded.df_headerFrames = ov_pcm_total(&file, -1);
    if (decoded.df_headerFrames > 0) {
        decoded.df_pcm.pcm_left.reserve(static_cast<std::size_t>(decoded.df_headerFrames));
        decoded.df_pcm.pcm_right.reserve(static_cast<std::size_t>(decoded.df_headerFrames));
    }
    int section = 0;
    for (;;) {
        float** samples = nullptr;
        const long frames = ov_read_float(&file, &samples, 4096, &section);
        if (frames < 0) {
            decoded.df_failure = path + ": decoding error " + std::to_string(frames);
            break;
        }
        if (frames == 0) {
            break;
        }
        const float* right = decoded.df_channels > 1 ? samples[1] : samples[0];
        decoded.df_pcm.pcm_left.insert(decoded.df_pcm.pcm_left.end(), samples[0], samples[0] + frames);
        decoded.df_pcm.pcm_right.insert(decoded.df_pcm.pcm_right.end(), right, right + frames);
    }
    ov_clear(&file);
    return decoded;
}

}  // namespace musicmeter
