#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include "core/app/recent_files.h"
#include "core/app/recovery_file.h"
#include "core/app/settings.h"
#include "core/app/user_prompt.h"
#include "core/chem/bca.h"
#include "core/chem/constant_database.h"
#include "core/chem/load_and_compute.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

namespace {

// The window's working state as a document the recovery copy can hold.
Dataset working_document(const MainState& st) {
    Dataset doc(st.catalogue);
    doc.table = st.table;
    doc.colours = st.group_colours;
    doc.schoeller = st.schoeller;
    return doc;
}

}  // namespace

bool offer_recovery_copy(MainWindow& w) {
    MainState& st = w.state();
    Dataset doc(st.catalogue);
    if (!RecoveryFile(st.program_dir).offer_restore(doc)) return false;
    st.table = std::move(doc.table);
    st.group_colours = doc.colours;
    st.schoeller = doc.schoeller;
    st.modified = true;
    w.table_changed();
    return true;
}

bool open_dataset_document(MainWindow& w, const std::filesystem::path& path) {
    MainState& st = w.state();
    Dataset doc(st.catalogue);
    const IonTable ions;
    ConstantTable constants;
    const ConstantLoadReport report = load_constant_table(constants, st.program_dir);
    ComputeOptions options;
    apply_pass_settings(st.settings, options);
    const LoadResult result =
        load_and_compute(path, doc, ReadMode::Complete, ions, constants, options);
    if (!result) {
        // The table stays as it was: nothing of the failed read reaches it.
        user_prompt().show_message(result.read.message);
        return false;
    }
    for (const auto& m : report.messages) user_prompt().show_message(m);
    st.table = std::move(doc.table);
    st.group_colours = doc.colours;
    st.schoeller = doc.schoeller;
    st.modified = false;
    const std::string shown = display_path(path.string(), 100);
    w.setWindowTitle(qs(std::string(kApplicationTitle) + shown));
    st.settings.rep_hyd = path.parent_path().string();
    st.settings_file.write_setting("rep_hyd", st.settings.rep_hyd);
    w.table_changed();
    emit w.document_opened(qs(path.string()));
    return true;
}

void install_dataset_commands(MainWindow& w) {
    w.write_recovery_command = [&w] {
        RecoveryFile(w.state().program_dir).save(working_document(w.state()));
    };
    w.delete_recovery_command = [&w] { RecoveryFile(w.state().program_dir).remove(); };
    // A halt asked for by a missing column first saves what the table holds.
    set_before_halt_hook([&w] { w.write_recovery_command(); });

    auto* read = new QAction(&w);
    read->setObjectName(QStringLiteral("action_read_dataset"));
    w.captions().bind(read, 1253);
    // The read command comes first in the File menu, before the quit command.
    const auto actions = w.file_menu()->actions();
    w.file_menu()->insertAction(actions.isEmpty() ? nullptr : actions.first(), read);
    QObject::connect(read, &QAction::triggered, &w, [&w] {
        const QString filter = qs(message_text(1254)) + QStringLiteral(" (*.hyd *.HYD)");
        const QString file = QFileDialog::getOpenFileName(&w, qs(message_text(1253)),
                                                          qs(w.state().settings.rep_hyd), filter);
        if (!file.isEmpty()) open_dataset_document(w, file.toStdString());
    });
}

}  // namespace hydrales::gui
