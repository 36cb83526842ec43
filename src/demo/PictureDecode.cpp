// Picture decoding on a pool of worker threads.
#include "demo/PictureDecode.h"

#include <algorithm>

#include "Files/DataDir.h"

namespace {

// The entry, when the pack holds it uncompressed; workers never reach the failure paths of the
// pack reader for a name that passes this.
bool decodableEntry(const std::string& entryName) {
    for (const File& entry : listEntries()) {
        if (entry.f_name == entryName) return !entry.f_format.isCompressed;
    }
    return false;
}

}  // namespace

PictureDecoder::PictureDecoder(std::vector<std::string> names, unsigned workers)
    : pd_names(std::move(names)), pd_outcomes(pd_names.size()) {
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>(workers, pd_names.size());
    for (std::size_t i = 0; i < count; ++i) pd_workers.emplace_back([this] { work(); });
}

PictureDecoder::~PictureDecoder() {
    for (std::thread& worker : pd_workers) worker.join();
}

void PictureDecoder::work() {
    for (;;) {
        std::size_t i = 0;
        {
            const std::lock_guard lock(pd_mutex);
            if (pd_next >= pd_names.size()) return;
            i = pd_next++;
        }
        const std::string entryName = joinPath("Data", pd_names[i]);
        Outcome outcome;
        if (decodableEntry(entryName)) {
            std::variant<DecodeFailure, DecodedImage> decoded = decodeImage(readPacked(entryName), 0);
            if (auto* image = std::get_if<DecodedImage>(&decoded)) {
                outcome = std::move(*image);
            } else {
                outcome = DecodeFailure{};
            }
        }
        {
            const std::lock_guard lock(pd_mutex);
            pd_outcomes[i] = std::move(outcome);
        }
        pd_ready.notify_all();
    }
}

DecodedImage PictureDecoder::takeDecoded(std::size_t i) {
    Outcome outcome;
    {
        std::unique_lock lock(pd_mutex);
        pd_ready.wait(lock, [&] { return pd_outcomes[i].has_value(); });
        outcome = std::move(*pd_outcomes[i]);
        pd_outcomes[i] = Outcome{};
    }
    if (auto* image = std::get_if<DecodedImage>(&outcome)) return std::move(*image);
    // Missing, compressed or undecodable: the one-thread path says so in its own words.
    return loadPackedImage(joinPath("Data", pd_names[i]));
}
