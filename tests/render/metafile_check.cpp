/*
 * Walks the bytes of an EMF or WMF file record by record, checking sizes, header fields and the
 * bookkeeping of object slots, and collects each record's type in order along with the picture
 * size and the embedded description or comment. Each walker stops at the first fault and returns a
 * MetafileWalk whose error names it, together with the types seen so far; an empty error means the
 * whole file passed. The small readers below decode little-endian integers at a byte offset and
 * check no bounds, so callers test the length before reading.
 */
#include "metafile_check.h"

#include <algorithm>
#include <set>

namespace hydrales::test {

namespace {
// Builds the value from the highest byte down: bytes 01 02 00 00 give 0x0201, which is 513.
std::uint32_t u32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
std::uint16_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}
// Reinterprets the unsigned bits, so FF FF FF FF reads as -1.
std::int32_t i32(std::string_view b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}
std::int16_t i16(std::string_view b, std::size_t at) {
    return static_cast<std::int16_t>(u16(b, at));
}
}  // namespace

int MetafileWalk::count(std::uint32_t type) const {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
}

// Reads header fields at fixed offsets, then walks the records from offset 0, so the header record
// is itself counted.
MetafileWalk walk_emf(std::string_view b) {
    MetafileWalk w;
    // Returns a copy of w with the reason set, so a failure keeps the types collected up to that
    // point.
    auto fail = [&](std::string why) {
        w.error = std::move(why);
        return w;
    };
    if (b.size() < 108) return fail("shorter than a header");
    if (u32(b, 0) != 1) return fail("first record is not the header");
    const std::uint32_t header_size = u32(b, 4);
    if (header_size < 88 || header_size % 4 || header_size > b.size())
        return fail("bad header size " + std::to_string(header_size));
    if (u32(b, 40) != 0x464D4520) return fail("bad signature");
    if (u32(b, 48) != b.size())
        return fail("byte count " + std::to_string(u32(b, 48)) + " differs from the file size " +
                    std::to_string(b.size()));
    const std::uint32_t records = u32(b, 52);
    const std::uint16_t handles = u16(b, 56);
    const std::uint32_t n_desc = u32(b, 60), off_desc = u32(b, 64);
    // 2ull widens before the multiply, so a huge count cannot wrap round and pass.
    if (n_desc && (off_desc < 88 || off_desc + 2ull * n_desc > header_size))
        return fail("description outside the header");
    for (std::uint32_t i = 0; i < n_desc; ++i)
        w.emf_description += static_cast<char16_t>(u16(b, off_desc + 2 * i));
    // The bounds are inclusive, hence + 1: a frame from 0 to 399 is 400 wide.
    w.width = i32(b, 16) - i32(b, 8) + 1;
    w.height = i32(b, 20) - i32(b, 12) + 1;
    // Slots created and not yet deleted.
    std::set<std::uint32_t> live;
    std::size_t at = 0;
    while (at < b.size()) {
        if (at + 8 > b.size()) return fail("record head past the end");
        const std::uint32_t type = u32(b, at), size = u32(b, at + 4);
        if (size < 8 || size % 4 || at + size > b.size())
            return fail("bad size " + std::to_string(size) + " of record " + std::to_string(type));
        w.types.push_back(type);
        // Object records: create (38, 39, 82) takes a free slot below the handle count, select
        // (37) and delete (40) name a live one or a stock object.
        if (type == 38 || type == 39 || type == 82 || type == 37 || type == 40) {
            const std::uint32_t ih = u32(b, at + 8);
            // With the top bit set the index names a stock object, which needs no slot and skips
            // the table checks.
            const bool stock = ih & 0x80000000u;
            if (!stock && (ih == 0 || ih >= handles))
                return fail("object index " + std::to_string(ih) + " outside the handle table");
            if (type == 38 || type == 39 || type == 82) {
                if (live.count(ih)) return fail("object slot reused while live");
                live.insert(ih);
            } else if (!stock && !live.count(ih)) {
                return fail("record " + std::to_string(type) + " names a free slot");
            }
            if (type == 40) live.erase(ih);
        }
        if (type == 84) {  // text: string and advances inside the record
            const std::uint32_t chars = u32(b, at + 44), off_string = u32(b, at + 48),
                                off_dx = u32(b, at + 72);
            // Offsets count from the record start; the advance array is optional, an offset of 0
            // meaning it is absent.
            if (off_string + 2ull * chars > size || (off_dx && off_dx + 4ull * chars > size))
                return fail("text outside its record");
        }
        at += size;
        // The end-of-file record stops the walk; any bytes after it fail below.
        if (type == 14) break;
    }
    if (w.types.empty() || w.types.back() != 14) return fail("no end-of-file record");
    if (at != b.size()) return fail("bytes after the end-of-file record");
    // The header's record count includes the header and end-of-file records themselves.
    if (w.types.size() != records)
        return fail("record count " + std::to_string(records) + " but " +
                    std::to_string(w.types.size()) + " records");
    return w;
}

// A 22-byte placeable header comes first, then the 18-byte standard header, then the records; the
// file size in the standard header counts 16-bit words from its own start.
MetafileWalk walk_wmf(std::string_view b) {
    MetafileWalk w;
    auto fail = [&](std::string why) {
        w.error = std::move(why);
        return w;
    };
    if (b.size() < 22 + 18 + 6) return fail("shorter than the headers");
    if (u32(b, 0) != 0x9AC6CDD7) return fail("no placeable key");
    std::uint16_t sum = 0;
    // The checksum is the XOR of the first ten 16-bit words.
    for (std::size_t i = 0; i < 20; i += 2) sum ^= u16(b, i);
    if (sum != u16(b, 20)) return fail("placeable checksum wrong");
    // Unlike EMF these bounds are exclusive, so there is no + 1.
    w.width = i16(b, 10) - i16(b, 6);
    w.height = i16(b, 12) - i16(b, 8);
    const std::size_t h = 22;
    if (u16(b, h + 2) != 9) return fail("header is not 9 words");
    if ((b.size() - h) % 2) return fail("odd length");
    if (u32(b, h + 6) != (b.size() - h) / 2) return fail("size in words differs from the file");
    const std::uint16_t objects = u16(b, h + 10);
    const std::uint32_t max_record = u32(b, h + 12);
    // One flag per object slot the header announces.
    std::vector<bool> table(objects, false);
    std::uint32_t largest = 0;
    std::size_t at = h + 18;
    while (at < b.size()) {
        if (at + 6 > b.size()) return fail("record head past the end");
        const std::uint32_t words = u32(b, at);
        const std::uint16_t fn = u16(b, at + 4);
        if (words < 3 || at + 2ull * words > b.size())
            return fail("bad size " + std::to_string(words) + " of record " + std::to_string(fn));
        largest = std::max(largest, words);
        w.types.push_back(fn);
        if (fn == 0x02FA || fn == 0x02FB || fn == 0x02FC) {
            // Creating takes the lowest free slot, so the walker predicts indices as later select
            // and delete records must name them.
            auto free = std::find(table.begin(), table.end(), false);
            if (free == table.end()) return fail("more objects than the header announces");
            *free = true;
        } else if (fn == 0x012D || fn == 0x01F0) {
            const std::uint16_t slot = u16(b, at + 6);
            if (slot >= objects || !table[slot]) return fail("record names a free object slot");
            if (fn == 0x01F0) table[slot] = false;
        } else if (fn == 0x0626 && u16(b, at + 6) == 15) {
            const std::uint16_t n = u16(b, at + 8);
            // The comment's n bytes start 10 bytes into the record and must fit within its 2 *
            // words bytes.
            if (10ull + n > 2ull * words) return fail("comment longer than its record");
            w.wmf_comment = std::string(b.substr(at + 10, n));
        }
        at += 2ull * words;
        if (fn == 0) break;
    }
    if (w.types.empty() || w.types.back() != 0) return fail("no end-of-file record");
    if (at != b.size()) return fail("bytes after the end-of-file record");
    // The header must give exactly the largest record in words, not just a bound.
    if (largest != max_record) return fail("largest record differs from the header");
    return w;
}

}  // namespace hydrales::test
