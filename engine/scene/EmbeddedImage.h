#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Largest inflated size accepted for an embedded picture; a small particle
/// texture needs a few kilobytes, so anything near this is a bomb.
constexpr size_t kMaxEmbeddedImageBytes = 8u << 20;

/// Decodes standard base64 (with or without padding; white space ignored).
/// False for any other character or a truncated final group.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& bytes);

/// Inflates a gzip or zlib stream. False, with a reason, for a corrupt or
/// truncated stream or one that inflates past `maxSize` bytes.
bool inflateBounded(const uint8_t* data, size_t size, size_t maxSize, std::vector<uint8_t>& out,
                    std::string& error);

/// A picture stored as base64 text inside another file: the base64 of a PNG,
/// either plain or gzip/zlib-compressed (told apart by their magic bytes).
/// Gives premultiplied RGBA, first row = top. False, with a reason, otherwise.
bool decodeEmbeddedImage(std::string_view base64, int& width, int& height,
                         std::vector<uint8_t>& premultiplied, std::string& error);

}  // namespace engine
