#include <initializer_list>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/current_file.h"
#include "core/app/program_dir.h"
#include "core/app/recent_files.h"
#include "core/app/recovery_file.h"
#include "core/app/settings.h"
#include "core/app/user_prompt.h"
#include "core/chem/bca.h"
#include "core/chem/constant_database.h"
#include "core/chem/load_and_compute.h"
#include "core/exchange/column_recognition.h"
#include "core/exchange/dataset_commands.h"
#include "core/exchange/dataset_file.h"
#include "core/exchange/text_import.h"
#include "core/external/process.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/compute_controls.h"
#include "gui/current_file.h"
#include "gui/floating_help.h"
#include "gui/progress_panel.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

ComputeSummary compute_window_table(MainWindow& w, AnalysisTable& table, bool after_file_read) {
    const MainState& st = w.state();
    // The pass uses the tables and the choices of the compute controls when they are there.
    if (ComputeControls* controls = find_compute_controls(w)) {
        ComputeOptions options = controls->pass_options();
        options.after_file_read = after_file_read;
        return recalcule(table, controls->ions(), controls->constants(), options);
    }
    const IonTable ions;
    ConstantTable constants;
    const ConstantLoadReport report = load_constant_table(constants, st.program_dir);
    for (const auto& m : report.messages) user_prompt().show_message(m);
    ComputeOptions options;
    apply_pass_settings(st.settings, options);
    options.after_file_read = after_file_read;
    return recalcule(table, ions, constants, options);
}

namespace {

// Qt's form of the dialog filters: "name (*.a *.A)" entries separated by ";;". Both cases are
// listed since file names on this system are case-sensitive.
QString filter_entry(const QString& name, std::initializer_list<const char*> extensions) {
    QStringList patterns;
    for (const char* e : extensions) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(e)
                 << QStringLiteral("*.") + QString::fromLatin1(e).toUpper();
    }
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString open_filter(bool data_only) {
    const QString all = msg(682) + QStringLiteral(" (*)");
    const QString text = filter_entry(QStringLiteral("Texte Tab"), {"txt"});
    if (data_only)
        return QStringList{filter_entry(msg(176), {"hyd"}), text, all}.join(QStringLiteral(";;"));
    return QStringList{filter_entry(msg(176), {"hyd", "txt", "csv"}), text, all}.join(
        QStringLiteral(";;"));
}

}  // namespace

QString dataset_save_filter() {
    return filter_entry(msg(176), {"hyd"}) + QStringLiteral(";;") + msg(682) +
           QStringLiteral(" (*)");
}

bool read_into_window(MainWindow& w, const std::filesystem::path& path, DatasetReadHow how,
                      ReadMode mode) {
    MainState& st = w.state();
    if (how == DatasetReadHow::Append) {
        AnalysisTable appended = st.table;
        const ReadResult r = append_dataset(path, appended);
        if (!r) {
            user_prompt().show_message(r.message);
            return false;
        }
        compute_window_table(w, appended, true);
        st.table = std::move(appended);
        // The joined table is saved nowhere yet: quitting must ask for it.
        st.modified = true;
        w.table_changed();
        return true;
    }
    Dataset doc = st.document();
    // The pass after a reading uses the tables and the choices of the compute controls.
    ComputeControls* controls = find_compute_controls(w);
    IonTable own_ions;
    ConstantTable own_constants;
    ConstantLoadReport report;
    ComputeOptions options;
    if (controls) {
        options = controls->pass_options();
    } else {
        report = load_constant_table(own_constants, st.program_dir);
        apply_pass_settings(st.settings, options);
    }
    const IonTable& ions = controls ? controls->ions() : own_ions;
    const ConstantTable& constants = controls ? controls->constants() : own_constants;
    const LoadResult result = load_and_compute(path, doc, mode, ions, constants, options);
    if (result.read.needs_text_import) {
        if (!import_text_document(w, path)) return false;
        st.modified = false;
        w.table_changed();
        return true;
    }
    if (!result) {
        // The table stays as it was: nothing of the failed read reaches it.
        user_prompt().show_message(result.read.message);
        return false;
    }
    for (const auto& m : report.messages) user_prompt().show_message(m);
    st.take_document(std::move(doc));
    st.modified = false;
    w.table_changed();
    emit w.document_opened(qs(path.string()));
    return true;
}

bool offer_recovery_copy(MainWindow& w) {
    MainState& st = w.state();
    RecoveryFile copy(st.program_dir);
    Dataset doc = st.document();
    // The copy comes back cell for cell, as the killed session held it, without a new pass.
    if (!copy.offer_restore(doc)) return false;
    st.take_document(std::move(doc));
    // The restored table is saved nowhere else, and belongs to no file of the user's.
    st.modified = true;
    CurrentFile& current = current_file(w);
    current.clear_current();
    current.show_in_label(copy.path().string());
    w.table_changed();
    emit current.file_finalised(qs(copy.path().string()));
    return true;
}

bool open_dataset_document(MainWindow& w, const std::filesystem::path& path) {
    if (!read_into_window(w, path, DatasetReadHow::Replace, ReadMode::Complete)) return false;
    CurrentFile& current = current_file(w);
    current.set_current(path.string());
    current.finalise_lecture(path.string());
    return true;
}

bool open_dataset_command(MainWindow& w, const std::filesystem::path& chosen, bool data_only,
                          const std::string& title) {
    MainState& st = w.state();
    w.progress_panel().clear_stop();
    const std::string path = open_path_with_extension(chosen.string());
    const ReadMode mode = data_only ? ReadMode::DataOnly : ReadMode::Complete;
    DatasetReadHow how = DatasetReadHow::Replace;
    if (open_decision(st.table.analysis_count(), path) == OpenDecision::AskReplaceOrAppend) {
        const char answer =
            user_prompt().ask_user(title, "ONE", message_text(180) + "\r\r" + message_text(181),
                                   message_text(183), message_text(182));
        if (answer == 'E') return false;
        if (answer == 'N') how = DatasetReadHow::Append;
    }
    // The chosen file becomes the current one only once it has been read.
    if (!read_into_window(w, path, how, mode)) return false;
    CurrentFile& current = current_file(w);
    current.set_current(path);
    current.finalise_lecture(path);
    return true;
}

void MainWindow::save_recovery_copy() {
    current_file(*this).save_recovery_copy();
}

void install_dataset_commands(MainWindow& w) {
    auto* current = new CurrentFile(w);
    w.write_recovery_command = [current] { current->save_recovery_copy(); };
    w.delete_recovery_command = [&w, current] {
        // The program is ending: no timed copy may come back after the deletion.
        current->autosave_timer()->stop();
        RecoveryFile(w.state().program_dir).remove();
    };
    w.save_command = [current] { return current->save_command(); };
    // A halt asked for by a missing column, and any outside program, first save what the
    // table holds.
    static CurrentFile* hook_owner = nullptr;
    hook_owner = current;
    set_before_halt_hook([current] { current->save_recovery_copy(); });
    set_before_program_start_hook([current] { current->save_recovery_copy(); });
    // The hooks go with the window that installed them (a newer window may have replaced them).
    QObject::connect(current, &QObject::destroyed, [current] {
        if (hook_owner != current) return;
        hook_owner = nullptr;
        set_before_program_start_hook(nullptr);
        set_before_halt_hook(nullptr);
    });

    auto open = [&w, current](bool data_only) {
        const int title = data_only ? 179 : 178;
        const QString file = current->choose_open_file(msg(title), qs(w.state().settings.rep_hyd),
                                                       open_filter(data_only));
        if (file.isEmpty()) return;
        open_dataset_command(w, ss(file), data_only, message_text(title));
    };
    auto save = [current] { current->save_command(); };

    // The menu items come first in "Fichier", before the quit command.
    const auto actions = w.file_menu()->actions();
    QAction* before = actions.isEmpty() ? nullptr : actions.first();
    auto add_item = [&](const char* name, int caption, auto slot) {
        auto* a = new QAction(&w);
        a->setObjectName(QLatin1String(name));
        w.captions().bind(a, caption);
        w.file_menu()->insertAction(before, a);
        QObject::connect(a, &QAction::triggered, &w, slot);
        return a;
    };
    add_item("action_read_dataset", 1255, [open] { open(false); });
    add_item("action_read_dataset_data_only", 1256, [open] { open(true); });
    add_item("action_save_dataset", 1257, save);
    w.file_menu()->insertSeparator(before);

    // The buttons head the side panel.
    int at = 0;
    auto add_button = [&](const char* name, int caption, int help, auto slot) {
        auto* b = new QPushButton;
        b->setObjectName(QLatin1String(name));
        w.captions().bind(b, caption);
        w.floating_help().add(b, help);
        w.side_panel()->insertWidget(at++, b);
        QObject::connect(b, &QPushButton::clicked, &w, slot);
    };
    add_button("button_read_dataset", 1253, 1261, [open] { open(false); });
    add_button("button_read_data_only", 1259, 1261, [open] { open(true); });
    add_button("button_save_dataset", 1260, 1262, save);
}

}  // namespace hydrales::gui
