// The pictures of the packed file decoded to pixels: PNG and JPEG entries, read as the reader hands
// them out, and the unrecoverable failure of one that does not decode.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

// A decoded picture; row 0 is the top row of the picture file, di_channels bytes a pixel.
struct DecodedImage {
    int di_width;
    int di_height;
    int di_channels;
    std::vector<std::uint8_t> di_pixels;
};

// A picture that could not be decoded (the decoder's reason is not kept).
struct DecodeFailure {};

// Decodes a PNG or JPEG held in memory; `channels` 0 keeps the picture's own channel count,
// 1 to 4 converts to that many. A picture the decoder has no memory for raises std::bad_alloc,
// which ends the run as "out of memory" rather than as a picture that does not decode.
std::variant<DecodeFailure, DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, int channels);

// Ends the run through the unrecoverable failure of fromRight, naming the entry that did not
// decode as a picture.
[[noreturn]] void pictureDecodeFailure(std::string_view entryName);

// The entry decoded as a picture with its own channel count; a picture that does not decode
// ends the run through pictureDecodeFailure.
DecodedImage loadPackedImage(std::string_view name);

// loadPackedImage with the channel count given (0 keeps the picture's own).
DecodedImage loadPackedImageWith(std::string_view name, int channels);
