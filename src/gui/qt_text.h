#pragma once
// Conversions between core's UTF-8 strings and Qt's strings.
#include <QString>
#include <optional>
#include <string>

#include "core/i18n/message_catalogue.h"
#include "core/table/cells.h"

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

/// A number as a box shows it: general notation with `digits` significant digits, the
/// system's decimal separator.
inline QString number_text(double v, int digits) {
    QString t = QString::number(v, 'g', digits);
    if (decimal_separator() != '.') t.replace(QLatin1Char('.'), QLatin1Char(decimal_separator()));
    return t;
}

/// A typed number: either decimal mark; nothing when the text is not a number.
inline std::optional<double> typed_number(const QString& text) {
    const std::string t = text.trimmed().toStdString();
    if (t.empty() || !is_number(t)) return std::nullopt;
    return cell_number(t);
}

}  // namespace hydrales::gui
