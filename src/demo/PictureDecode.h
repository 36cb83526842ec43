// The pictures of the start-up decoded on every core while the GL thread goes on with its own
// steps; the GL thread then uploads them one by one in list order, as each is ready.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "Files/Packed.h"

// Decodes "Data/<name>" for every name on a pool of worker threads from construction on. An
// entry the pack lacks (or that is compressed) is not touched here: takeDecoded leaves it to the
// one-thread path, so its failure line comes at the same point of the start-up as it always did.
class PictureDecoder {
public:
    explicit PictureDecoder(std::vector<std::string> names, unsigned workers = 0);
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;
    // Waits for the workers still running.
    ~PictureDecoder();

    // Waits for picture i and hands it over: the decoded image, or what loadPackedImage gives for
    // it (which ends the run the way that path always does when the picture is bad).
    DecodedImage takeDecoded(std::size_t i);
    // Number of worker threads decoding.
    std::size_t workerCount() const { return pd_workers.size(); }

private:
    // One picture's outcome; absent while it is being decoded, monostate when left to the
    // one-thread path.
    using Outcome = std::variant<std::monostate, DecodeFailure, DecodedImage>;
    void work();

    std::vector<std::string> pd_names;
    std::vector<std::optional<Outcome>> pd_outcomes;
    std::size_t pd_next = 0;
    std::mutex pd_mutex;
    std::condition_variable pd_ready;
    std::vector<std::thread> pd_workers;
};
