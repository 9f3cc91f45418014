/*
 * Works out the system language's English name and the per-user data and cache folders from
 * environment variables. For the language, one locale string is chosen, cut to its bare code and
 * looked up in a fixed table. For a folder, an absolute XDG variable wins and the home folder is
 * the fallback. Nothing is remembered between calls, so each call sees the variables as they are
 * at that moment, and no folder is created here.
 */
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <utility>

#include "platform/device.h"

namespace nl {
namespace {

// Unset and empty both come back as an empty view. The view points into the environment's own
// storage, so copy the text before anything changes that variable.
std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

// "ja_JP.UTF-8@mod" -> "ja"; lower case.
std::string language_code(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return code;
}

// The test for "C." makes "C.UTF-8" count as the C locale, while a language code such as "ca" does
// not match.
bool is_c_locale(std::string_view v) {
    return v == "C" || v == "POSIX" || v.starts_with("C.");
}

}  // namespace

std::string language_name_for_code(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 41> kNames{{
        {"ar", "Arabic"},    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},
        {"da", "Danish"},    {"de", "German"},    {"el", "Greek"},      {"en", "English"},
        {"es", "Spanish"},   {"et", "Estonian"},  {"eu", "Basque"},     {"fa", "Persian"},
        {"fi", "Finnish"},   {"fr", "French"},    {"he", "Hebrew"},     {"hi", "Hindi"},
        {"hr", "Croatian"},  {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},
        {"it", "Italian"},   {"ja", "Japanese"},  {"ko", "Korean"},     {"lt", "Lithuanian"},
        {"lv", "Latvian"},   {"ms", "Malay"},     {"nb", "Norwegian"},  {"nl", "Dutch"},
        {"no", "Norwegian"}, {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},
        {"ru", "Russian"},   {"sk", "Slovak"},    {"sl", "Slovenian"},  {"sv", "Swedish"},
        {"th", "Thai"},      {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
        {"zh", "Chinese"},
    }};
    // The argument may be a bare code or a whole locale: "pt_BR" is cut to "pt" and finds
    // Portuguese.
    const std::string lower = language_code(code);
    for (const auto& [c, name] : kNames) {
        if (c == lower) return std::string(name);
    }
    // An unknown code goes back exactly as it was given, not in its lowered form.
    return std::string(code);
}

std::string system_language_from_environment() {
    // POSIX order for the message locale; an empty variable counts as unset.
    std::string_view locale = env("LC_ALL");
    if (locale.empty()) locale = env("LC_MESSAGES");
    if (locale.empty()) locale = env("LANG");
    // As gettext does, LANGUAGE is ignored while the locale itself is C.
    if (!is_c_locale(locale)) {
        std::string_view list = env("LANGUAGE");
        // The first non-empty entry decides and later ones are not tried. With ":fr:en" the first
        // pass finds an empty entry and drops the colon, then "fr" gives "French".
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            const std::string_view first = list.substr(0, colon);
            if (!first.empty()) {
                if (is_c_locale(first)) return "English";
                return language_name_for_code(language_code(first));
            }
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    if (locale.empty() || is_c_locale(locale)) return "English";
    const std::string code = language_code(locale);
    // A value that begins with a separator, such as "_US.UTF-8", leaves no code at all.
    return code.empty() ? "English" : language_name_for_code(code);
}

namespace {

// $XDG_..._HOME/nerilune when it names an absolute folder, else ~/FALLBACK/nerilune.
std::string xdg_folder(const char* variable, const char* fallback) {
    // Stops at one character, so "/data//" becomes "/data" but the root "/" survives.
    auto strip = [](std::string s) {
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    // Relative values of the XDG variables are invalid and must be ignored.
    const std::string_view xdg = env(variable);
    if (!xdg.empty() && xdg.front() == '/') return strip(std::string(xdg)) + "/nerilune";
    std::string home(env("HOME"));
    if (home.empty()) {
        passwd pw{};
        passwd* found = nullptr;
        char buf[4096];
        if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && pw.pw_dir) {
            // pw_dir points into buf, so the path has to be copied before this block ends.
            home = pw.pw_dir;
        }
    }
    // With no home folder known, the result is relative to the working directory, and the data and
    // cache folders are then the same one.
    if (home.empty()) return "nerilune";
    home = strip(home);
    // A home of "/" is emptied so that the joined path starts with one slash, as in
    // "/.cache/nerilune".
    if (home == "/") home.clear();
    return home + "/" + fallback + "/nerilune";
}

}  // namespace

std::string default_data_dir() {
    return xdg_folder("XDG_DATA_HOME", ".local/share");
}

std::string default_cache_dir() {
    return xdg_folder("XDG_CACHE_HOME", ".cache");
}

}  // namespace nl
