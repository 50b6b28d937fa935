/*
 * Maps the spreadsheet choice onto the two settings strings that Settings::spreadsheet() reads
 * back. It also ends the user's running spreadsheet processes after asking first. set_text_only
 * and spreadsheet_process_name both build on choose_spreadsheet's mapping.
 * terminer_processus_tableur goes from a process lookup, through user_prompt(), to
 * terminate_processes and a summary message.
 */
#include "core/app/options.h"

#include <string>

#include "core/app/user_prompt.h"
#include "core/external/processes.h"

namespace hydrales {

// Each case writes a matching tableur/librairie pair, the pair that load_settings recognises and
// save_exit_settings writes, so the choice reads back the same through spreadsheet().
void choose_spreadsheet(Settings& s, Settings::Spreadsheet choice) {
    switch (choice) {
        case Settings::Spreadsheet::Excel:
            s.tableur = "Excel";
            s.librairie = "librairie Excel";
            break;
        case Settings::Spreadsheet::OpenLibreOffice:
            s.tableur = "OpenLibreOffice";
            s.librairie = "librairie OpenLibreOffice";
            break;
        case Settings::Spreadsheet::TextOnly:
            s.tableur = "Texte";
            s.librairie = "librairie texte";
            break;
    }
}

void set_text_only(Settings& s, bool on) {
    choose_spreadsheet(s, on ? Settings::Spreadsheet::TextOnly : Settings::Spreadsheet::Excel);
}

const char* spreadsheet_process_name(const Settings& s) {
    // OpenLibreOffice and TextOnly both give "soffice", so in text-only mode the Open/LibreOffice
    // processes are the ones counted and ended.
    return s.spreadsheet() == Settings::Spreadsheet::Excel ? "EXCEL" : "soffice";
}

void terminer_processus_tableur(const Settings& s, std::chrono::milliseconds wait) {
    const bool excel = s.spreadsheet() == Settings::Spreadsheet::Excel;
    const std::string label = excel ? "EXCEL" : "Open/LibreOffice";
    const auto pids = find_user_processes(spreadsheet_process_name(s));
    UserPrompt& prompt = user_prompt();
    if (pids.empty()) {
        prompt.show_message("Pas de processus " + label + " en court");
        return;
    }
    const std::string question =
        excel ? "Terminer tous les  processus EXCEL en court ?\n n="
              : "Terminer tous les  processus Open/LibreOffice en cours ?\n n=";
    // Only an explicit 'O' goes on, and any other answer leaves the processes running; the
    // question ends with the count found, e.g. "n=3".
    if (prompt.ask_user("", "ON", question + std::to_string(pids.size())) != 'O') return;
    // One snapshot, one request per process: a process that refuses to end is reported rather
    // than asked again for ever.
    const TerminationReport r = terminate_processes(pids, wait);
    // With 3 processes asked and 1 refusing, the message reads 2 stopped, then 1 that does not
    // stop, followed by each remaining pid.
    std::string text = std::to_string(r.ended.size()) + "  process " + label + " stoppé(s)";
    if (!r.still_running.empty()) {
        text += "\n" + std::to_string(r.still_running.size()) + " process " + label +
                " ne s'arrête(nt) pas :";
        for (pid_t pid : r.still_running) text += " " + std::to_string(pid);
    }
    prompt.show_message(text);
}

}  // namespace hydrales
