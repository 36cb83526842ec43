// Picture generator: draws the named pictures of the production into one directory at build time.
// Usage: picturegen <output directory> <picture name>...  (the build passes the demo's list)
#include <algorithm>
#include <atomic>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Pictures.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: picturegen <output directory> <picture name>...\n";
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<picturegen::Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        const std::vector<picturegen::Picture>& drawings = picturegen::pictureList();
        const auto found = std::find_if(drawings.begin(), drawings.end(),
                                        [&](const picturegen::Picture& p) { return p.p_name == argv[i]; });
        if (found == drawings.end()) {
            std::cerr << "picturegen: no drawing for " << argv[i] << "\n";
            return 1;
        }
        pictures.push_back(*found);
    }
    // Each picture is drawn on its own with its own fixed seed, so the files do not depend on
    // which worker draws them or when. A few workers keep the build step short.
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::string failure;
    auto worker = [&] {
        for (std::size_t i = next++; i < pictures.size(); i = next++) {
            try {
                pictures[i].p_draw(dir + "/" + pictures[i].p_name);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(failureLock);
                if (failure.empty()) failure = pictures[i].p_name + ": " + e.what();
            }
        }
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    if (!failure.empty()) {
        std::cerr << "picturegen: " << failure << "\n";
        return 1;
    }
    return 0;
}
