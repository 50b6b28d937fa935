#pragma once
// A sheet of cell texts addressed by (row, column), both 1-based, as laboratory workbooks and
// text files present their analyses. The importers work on this grid only, so that a workbook
// format needs nothing more than a reader that fills one.
#include <string>
#include <utility>
#include <vector>

namespace hydrales {

/// One sheet: rows and columns 1-based; a cell outside the filled area reads as empty.
class SheetGrid {
  public:
    virtual ~SheetGrid() = default;
    /// The last row that holds a cell.
    virtual int row_count() const = 0;
    /// The widest row's column count.
    virtual int column_count() const = 0;
    /// The UTF-8 text of a cell ("" outside the filled area; "???" when a reader failed on it).
    virtual std::string cell(int row, int col) const = 0;
};

/// A sheet held in memory, row by row.
class MemorySheet : public SheetGrid {
  public:
    MemorySheet() = default;
    explicit MemorySheet(std::vector<std::vector<std::string>> rows) : rows_(std::move(rows)) {
        for (const auto& r : rows_)
            if (static_cast<int>(r.size()) > columns_) columns_ = static_cast<int>(r.size());
    }
    int row_count() const override { return static_cast<int>(rows_.size()); }
    int column_count() const override { return columns_; }
    std::string cell(int row, int col) const override {
        if (row < 1 || row > row_count()) return {};
        const auto& r = rows_[static_cast<std::size_t>(row - 1)];
        if (col < 1 || col > static_cast<int>(r.size())) return {};
        return r[static_cast<std::size_t>(col - 1)];
    }
    /// Appends a row of cells.
    void add_row(std::vector<std::string> cells) {
        if (static_cast<int>(cells.size()) > columns_) columns_ = static_cast<int>(cells.size());
        rows_.push_back(std::move(cells));
    }
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }

  private:
    std::vector<std::vector<std::string>> rows_;
    int columns_ = 0;
};

/// A workbook: named sheets, index 1-based.
class Workbook {
  public:
    virtual ~Workbook() = default;
    virtual int sheet_count() const = 0;
    virtual std::string sheet_name(int index) const = 0;
    virtual const SheetGrid& sheet(int index) const = 0;
};

/// A workbook held in memory (text files read as one sheet, tests, converted workbooks).
class MemoryWorkbook : public Workbook {
  public:
    void add_sheet(std::string name, MemorySheet grid) {
        sheets_.emplace_back(std::move(name), std::move(grid));
    }
    int sheet_count() const override { return static_cast<int>(sheets_.size()); }
    std::string sheet_name(int index) const override {
        return sheets_.at(static_cast<std::size_t>(index - 1)).first;
    }
    const SheetGrid& sheet(int index) const override {
        return sheets_.at(static_cast<std::size_t>(index - 1)).second;
    }

  private:
    std::vector<std::pair<std::string, MemorySheet>> sheets_;
};

}  // namespace hydrales
