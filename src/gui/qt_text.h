#pragma once
// Conversions between core's UTF-8 strings and Qt's strings.
#include <QString>
#include <string>

#include "core/i18n/message_catalogue.h"

namespace hydrales::gui {

inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string ss(const QString& s) {
    return s.toStdString();
}
/// The text of message n as a QString.
inline QString msg(int n) {
    return qs(message_text(n));
}

}  // namespace hydrales::gui
