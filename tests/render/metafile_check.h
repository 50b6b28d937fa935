#pragma once
// A small reader of the metafiles we write, independent of the writers: it walks the records
// and checks every size and count the headers announce.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hydrales::test {

/// What the walk over a metafile found.
struct MetafileWalk {
    std::string error;                 ///< empty when the file is well formed
    std::vector<std::uint32_t> types;  ///< record types (EMF) or functions (WMF), in order
    std::u16string emf_description;    ///< EMF only
    std::string wmf_comment;           ///< WMF only: the comment escape's bytes
    int width = 0, height = 0;         ///< bounds (EMF) or placeable bounds (WMF)
    int count(std::uint32_t type) const;
};

/// Walks an EMF: header size, signature, byte and record counts, record sizes, object indexes
/// within the handle count, one EOF record at the end.
MetafileWalk walk_emf(std::string_view bytes);

/// Walks a placeable WMF: key and checksum, header words, file size in words, largest record,
/// record sizes, object slots within the object count, the EOF record at the end.
MetafileWalk walk_wmf(std::string_view bytes);

}  // namespace hydrales::test
