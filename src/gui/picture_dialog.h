#pragma once
// The picture dialog of the diagram windows: the drawing at a chosen size, put on the clipboard
// or saved as a picture file (metafiles, bitmap, JPEG, and SVG, PDF, PNG beside them).
#include <QDialog>
#include <QString>
#include <memory>
#include <string>

#include "core/diagrams/picture_size.h"
#include "core/diagrams/render_start.h"
#include "render/picture_export.h"

class QComboBox;
class QLabel;
class QMimeData;
class QPushButton;
class QSpinBox;

namespace hydrales::gui {

class Captions;
class DiagramWindow;

/// The extensions offered for a picture file, in the order of the choice: the four the program
/// always wrote, then SVG, PDF and PNG.
inline constexpr const char* kPictureExtensions[] = {".emf", ".wmf", ".jpg", ".bmp",
                                                     ".svg", ".pdf", ".png"};

/// The clipboard contents of a drawing: a text line naming it, the SVG and EMF pictures, and a
/// bitmap (offered as PNG). Throws PictureError when a picture cannot be made.
std::unique_ptr<QMimeData> picture_mime_data(int width_px, int height_px, const std::string& title,
                                             const DrawPictureFn& draw);

class PictureDialog : public QDialog {
    Q_OBJECT
  public:
    PictureDialog(DiagramWindow& window, Captions& captions);

    /// Readies the dialog for the clipboard ('C') or a file ('F'): title, file-type choice
    /// (files only), status cleared, preview drawn.
    void prepare(RenderMode action);
    RenderMode action() const { return action_; }

    /// The size field, in percent of the standard picture.
    int percent() const;
    void set_percent(int percent);
    /// The chosen extension, with its dot (".emf"…).
    std::string chosen_extension() const;
    /// Chooses an extension by its index in kPictureExtensions.
    void choose_extension(int index);
    /// Size of the picture the dialog makes now, in picture units.
    PictureSize picture_size_now() const;

    /// "OK" for the clipboard: puts the drawing on the clipboard and says so (message 638).
    /// Returns false (and tells the user why) when the picture could not be made.
    bool copy_to_clipboard();
    /// "OK" for a file once a name is typed: the chosen extension replaces the name's own (or
    /// is appended), the format follows that extension, the folder is kept in "rep_image".
    /// Returns false (and tells the user why) when nothing was written.
    bool save_as(const QString& typed_name);
    /// The file last written (empty before any).
    const QString& last_file() const { return last_file_; }

    QLabel* status_label() const { return status_; }
    QLabel* preview_label() const { return preview_; }
    QComboBox* extension_box() const { return extension_; }
    QSpinBox* size_box() const { return size_; }

  private:
    void draw_preview();
    void ok();
    DrawPictureFn draw_for(RenderMode mode, std::string& error) const;

    DiagramWindow& window_;
    RenderMode action_ = RenderMode::File;
    QSpinBox* size_ = nullptr;
    QComboBox* extension_ = nullptr;
    QLabel* extension_caption_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* back_ = nullptr;
    QString last_file_;
};

}  // namespace hydrales::gui
