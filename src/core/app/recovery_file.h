#pragma once
// The recovery copy "~hydrales.hyd": the whole working state written as a complete dataset in
// ProgramDir, so that a crash loses nothing the copy holds.
#include <filesystem>

#include "core/exchange/dataset.h"

namespace hydrales {

inline constexpr const char* kRecoveryFileName = "~hydrales.hyd";

class RecoveryFile {
  public:
    explicit RecoveryFile(std::filesystem::path program_dir)
        : path_(std::move(program_dir) / kRecoveryFileName) {}

    /// "sauvegarde": writes the document as a complete dataset (through a temporary file) when
    /// its table holds at least one analysis. Returns false, with the reason shown, on failure.
    bool save(const Dataset& doc) const;

    /// "entrée": when the copy exists, asks whether to restore it (messages 864 and 865). Yes
    /// reads it into doc and sets `modified` (the restored table is saved nowhere else); No
    /// deletes it. Returns true when doc was restored.
    bool offer_restore(Dataset& doc) const;

    /// "sortie": deletes the copy; a copy that is still there afterwards is reported (866).
    void remove() const;

    bool exists() const;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace hydrales
