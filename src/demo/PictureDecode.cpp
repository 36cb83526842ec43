// Picture decoding on a pool of worker threads.
#include "demo/PictureDecode.h"

#include <algorithm>

#include "base/ThreadStart.h"

PictureDecoder::PictureDecoder(std::vector<std::string> entryNames, unsigned workers, PictureDecodeFunction decode)
    : pd_decode(decode),
      pd_pack(verifiedPackBytes.get()),
      pd_entryNames(std::move(entryNames)),
      pd_outcomes(pd_entryNames.size()) {
    // Everything the workers read is settled here, on the GL thread: the entries, and the key
    // that the first use of the pad would otherwise make on a worker.
    packPad();
    for (const std::string& name : pd_entryNames) {
        const File* entry = findEntry(name);
        if (entry != nullptr && !packHolds(pd_pack.bytes(), *entry))
            endRun(FailureKind::fault, "picture decoder started without the bytes of the verified pack");
        pd_entries.push_back(entry != nullptr ? std::optional<File>(*entry) : std::nullopt);
    }
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>(workers, pd_entryNames.size());
    // Room first: a started thread is never dropped for want of a place to keep it.
    pd_workers.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i) pd_workers.push_back(startThread([this] { work(); }));
    } catch (...) {
        // The members are destroyed without the destructor: a running worker would abort the process.
        stopWorkers();
        throw;
    }
}

PictureDecoder::~PictureDecoder() { stopWorkers(); }

void PictureDecoder::stopWorkers() {
    {
        const std::lock_guard lock(pd_mutex);
        pd_stopping = true;
    }
    for (std::thread& worker : pd_workers)
        if (worker.joinable()) worker.join();
}

PictureDecoder::Outcome PictureDecoder::decode(std::size_t i) const {
    const std::optional<File>& entry = pd_entries[i];
    if (!entry) return Refusal::missing;
    if (entry->f_format.isCompressed) return Refusal::compressed;
    std::variant<DecodeFailure, DecodedImage> decoded = pd_decode(payloadFromPack(pd_pack.bytes(), *entry), 0);
    if (auto* image = std::get_if<DecodedImage>(&decoded)) return std::move(*image);
    return Refusal::undecodable;
}

void PictureDecoder::work() {
    for (;;) {
        std::size_t i = 0;
        {
            const std::lock_guard lock(pd_mutex);
            if (pd_stopping || pd_next >= pd_entries.size()) return;
            i = pd_next++;
        }
        Outcome outcome;
        // Nothing may leave a thread's body: the failure goes to the thread that takes the picture.
        try {
            outcome = decode(i);
        } catch (...) {
            outcome = std::current_exception();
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
        pd_outcomes[i].reset();
    }
    if (auto* picture = std::get_if<DecodedImage>(&outcome)) return std::move(*picture);
    // No thread but this one may be running when the run ends.
    stopWorkers();
    if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*failure);
    const std::string& entryName = pd_entryNames[i];
    switch (std::get<Refusal>(outcome)) {
        case Refusal::missing:
            fileNotFound(normalisedEntryName(entryName));
        case Refusal::compressed:
            fatalError("compression not supported yet");
        case Refusal::undecodable:
            break;
    }
    pictureDecodeFailure(entryName);
}
