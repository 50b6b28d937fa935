#pragma once
// Little-endian byte building for the metafile writers: every field is written with its exact
// size, whatever the machine's own byte order.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace hydrales {

/// A growing buffer of little-endian fields.
class LeBytes {
  public:
    void u8(std::uint8_t v) { data_ += static_cast<char>(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v & 0xFF));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v & 0xFFFF));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void bytes(std::string_view b) { data_.append(b); }
    void zeros(std::size_t n) { data_.append(n, '\0'); }
    /// Appends zero bytes until the size is a multiple of n.
    void pad_to(std::size_t n) {
        while (data_.size() % n) data_ += '\0';
    }
    void set_u32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) data_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void set_u16(std::size_t at, std::uint16_t v) {
        data_[at] = static_cast<char>(v & 0xFF);
        data_[at + 1] = static_cast<char>(v >> 8);
    }
    std::size_t size() const { return data_.size(); }
    const std::string& str() const { return data_; }
    std::string take() { return std::move(data_); }

  private:
    std::string data_;
};

/// Reads little-endian fields at an offset (for the metafile checks); out of range gives 0.
inline std::uint32_t le_u32(std::string_view b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}
inline std::uint16_t le_u16(std::string_view b, std::size_t at) {
    if (at + 2 > b.size()) return 0;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

}  // namespace hydrales
