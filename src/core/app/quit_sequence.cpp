#include "core/app/quit_sequence.h"

#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"

namespace hydrales {

QuitOutcome run_quit_sequence(QuitActions& a) {
    auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    if (a.modified && !a.table_empty && !a.quit_direct) {
        const char answer = user_prompt().ask_user(message_text(98), "ONE",
                                                   "\r\r" + message_text(99), message_text(101),
                                                   message_text(100));
        if (answer == 'O') {
            // Quitting after a save that did not happen would lose the edits.
            if (!a.save || !a.save()) return QuitOutcome::Stay;
            a.modified = false;
        } else if (answer == 'N') {
            call(a.delete_recovery);
            return QuitOutcome::Terminate;
        }
    }
    call(a.write_settings);
    if (a.quit_direct) {
        // The copy left behind must hold the last edits, since it is all that remains of them.
        if (a.modified) call(a.write_recovery);
        return QuitOutcome::Terminate;
    }
    if (user_prompt().ask_user(message_text(102), "ON+", message_text(101), {},
                               message_text(101)) == 'O') {
        call(a.delete_recovery);
        return QuitOutcome::Terminate;
    }
    return QuitOutcome::Stay;
}

}  // namespace hydrales
