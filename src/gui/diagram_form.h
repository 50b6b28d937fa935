#pragma once
// The side form of the page-format diagrams (Stiff, Stabler): captioned controls that redraw
// their window when used, the page format choice and the strict reading of typed whole numbers.
#include <QString>
#include <vector>

#include "core/diagrams/stiff/stiff_layout.h"
#include "core/table/colour.h"
#include "gui/colour_choice.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace hydrales::gui {

class Captions;
class DiagramWindow;

/// Reads the integer of an edit box strictly; a text that is no whole number, or one below
/// `minimum`, is refused with a message and the box shows `last_good` again. True when taken.
bool read_integer_box(QLineEdit* box, int& value, int minimum, QString& last_good);

/// Applies a page format to the shared drawing size: the start size's height as base, "A4 "
/// narrowing the width to base · 210 div 297.
void apply_page_format(PageFormat format);

/// Makes the controls; it may be dropped once they are made (they talk to the window only).
class DiagramForm {
  public:
    /// A form added to the window's side panel.
    DiagramForm(DiagramWindow& window, QVBoxLayout* side_panel, Captions& captions);

    QFormLayout* layout() const { return form_; }
    QLabel* label(int number) const;
    /// A box for a number, with the hint of the typed numbers; `last` keeps the text shown,
    /// which a refused entry gets back. Enter redraws.
    QLineEdit* number_box(const QString& text, QString& last) const;
    /// A list of captions; choosing one redraws.
    QComboBox* choice(std::vector<int> numbers, int current) const;
    /// A captioned check box; a click redraws.
    QCheckBox* check(int number, bool on) const;
    /// The page format list ("A4 ", square): a choice sets `format`, resizes the shared
    /// drawing and redraws.
    QComboBox* page_format(PageFormat& format) const;

  private:
    DiagramWindow& w_;
    Captions& captions_;
    QFormLayout* form_;
};

}  // namespace hydrales::gui
