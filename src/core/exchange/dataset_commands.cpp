/*
 * Holds the file-name rules and the open choice of the dataset commands as plain functions on
 * strings, plus one yes/no prompt.
 */
#include "core/exchange/dataset_commands.h"

#include <algorithm>
#include <filesystem>

#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"

namespace hydrales {
namespace {

std::string upper_ascii(std::string_view s) {
    std::string u(s);
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    return u;
}

}  // namespace

// data.hyd gives data and a.b.c gives a; .hyd has no '.' after its first character, so it gives
// nothing.
std::string proposed_save_name(std::string_view file_name) {
    if (file_name.find('.', 1) == std::string_view::npos) return {};
    return std::string(file_name.substr(0, file_name.find('.')));
}

std::string save_path_with_extension(std::string path) {
    // x.Hyd is kept as it is; x gives x.hyd.
    if (upper_ascii(path).find(".HYD") == std::string::npos) path += ".hyd";
    return path;
}

std::string open_path_with_extension(std::string path) {
    const std::string name = std::filesystem::path(path).filename().string();
    // Only the file name is tested, so a '.' in a folder name does not count.
    if (name.find('.') == std::string::npos) path += ".hyd";
    return path;
}

bool ask_replace_legend() {
    return user_prompt().ask_user("Groupes", "ON", "\r\r" + message_text(825), message_text(286),
                                  message_text(287)) == 'N';
}

OpenDecision open_decision(int analysis_count, std::string_view path) {
    if (analysis_count <= 0) return OpenDecision::Read;
    const std::string u = upper_ascii(path);
    // TXT or CSV anywhere in the upper-case path gives Replace.
    if (u.find("TXT") != std::string::npos || u.find("CSV") != std::string::npos)
        return OpenDecision::Replace;
    return OpenDecision::AskReplaceOrAppend;
}

}  // namespace hydrales
