// The page walk that music bytes pass before they are decoded: every Ogg page whole, its checksum
// right and its stream's pages in order, so damage is refused at load instead of being skipped
// (and the music after it played early) when the decoder gets there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ogg {

// Walks the bytes page by page from the first byte to the last; gives one line naming the first
// damaged page, counted from 0, and its byte offset, or nothing when every byte belongs to a
// whole page with the right checksum and each stream's page numbers run on without a gap.
std::optional<std::string> findDamagedPage(std::span<const std::uint8_t> bytes);

}  // namespace ogg
