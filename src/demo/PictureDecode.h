// The pictures of the start-up decoded on every core while the GL thread goes on with its own
// steps; the GL thread then uploads them one by one in list order, as each is ready.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "Files/Packed.h"
#include "Files/PackedImage.h"

// How a worker decodes one picture's bytes: decodeImage, or a stand-in in tests.
using PictureDecodeFunction = std::variant<DecodeFailure, DecodedImage> (*)(std::span<const std::uint8_t> bytes,
                                                                            int channels);

// Decodes every named entry ("Data/x.png") on a pool of worker threads from construction on,
// taking the entries from the bytes of the pack that start-up verified (verifiedPackBytes), never
// from the file again. Workers only decode: a picture that cannot be had is reported by
// takeDecoded, on the calling thread, at its turn. A worker the system refuses raises
// startThread's DemoError from the constructor once the workers already started have stopped.
class PictureDecoder {
public:
    explicit PictureDecoder(std::vector<std::string> entryNames, unsigned workers = 0,
                            PictureDecodeFunction decode = decodeImage);
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;
    // Hands out no further picture and waits for the ones being decoded.
    ~PictureDecoder();

    // Waits for picture i and hands it over. A picture the pack lacks ends the run with
    // "fatal error: file not found: <entry name>", a compressed one with "compression not
    // supported yet", one that does not decode through pictureDecodeFailure; an exception its
    // worker met (std::bad_alloc) is raised here. The workers are stopped first, so the one line
    // is the only one.
    DecodedImage takeDecoded(std::size_t i);
    // Number of worker threads decoding.
    std::size_t workerCount() const { return pd_workers.size(); }

private:
    enum class Refusal { missing, compressed, undecodable };
    // One picture's outcome; absent while it is being decoded.
    using Outcome = std::variant<Refusal, DecodedImage, std::exception_ptr>;
    void work();
    Outcome decode(std::size_t i) const;
    void stopWorkers();

    PictureDecodeFunction pd_decode;
    PackBytes pd_pack;
    std::vector<std::string> pd_entryNames;
    std::vector<std::optional<File>> pd_entries;  // empty where the pack has no such entry
    std::vector<std::optional<Outcome>> pd_outcomes;
    std::size_t pd_next = 0;
    bool pd_stopping = false;
    std::mutex pd_mutex;
    std::condition_variable pd_ready;
    std::vector<std::thread> pd_workers;
};
