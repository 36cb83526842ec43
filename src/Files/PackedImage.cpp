// Decoding the production's pictures, PNG and JPEG entries of the packed file, into pixels with
// stb_image; a picture that does not decode ends the run.
#include "Files/PackedImage.h"

#include <stb_image.h>

#include <climits>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "Files/Packed.h"
#include "base/Error.h"
#include "base/PrintableName.h"

std::variant<DecodeFailure, DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, int channels) {
    if (channels < 0 || channels > 4 || bytes.empty() || bytes.size() > INT_MAX) return DecodeFailure{};
    int width = 0, height = 0, stored = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &stored, channels);
    if (pixels == nullptr) {
        // A decoder that could not get its memory says so: the picture itself may be sound, and
        // the run must not end blaming it.
        const char* reason = stbi_failure_reason();
        if (reason != nullptr && std::string_view(reason) == "outofmem") throw std::bad_alloc();
        return DecodeFailure{};
    }
    const std::unique_ptr<stbi_uc, void (*)(void*)> owned(pixels, stbi_image_free);
    const int kept = channels == 0 ? stored : channels;
    const std::size_t count =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(kept);
    return DecodedImage{width, height, kept, std::vector<std::uint8_t>(pixels, pixels + count)};
}

DecodedImage loadPackedImage(std::string_view name) { return loadPackedImageWith(name, 0); }

void pictureDecodeFailure(std::string_view entryName) {
    unrecoverableFailure(fromRightLocation() + ": cannot decode the picture " +
                         printableName(normalisedEntryName(entryName)));
}

DecodedImage loadPackedImageWith(std::string_view name, int channels) {
    std::variant<DecodeFailure, DecodedImage> decoded = decodeImage(readPacked(name), channels);
    if (std::holds_alternative<DecodeFailure>(decoded)) pictureDecodeFailure(name);
    return std::move(std::get<DecodedImage>(decoded));
}
