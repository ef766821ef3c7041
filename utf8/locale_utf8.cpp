#ifndef _WIN32

#include "utf8/locale_utf8.h"

#include <langinfo.h>

#include <clocale>
#include <string>
#include <string_view>

namespace landscape {
namespace {

bool sameIgnoringCaseAndDashes(std::string_view codeset, std::string_view name) {
    std::string plain;
    for (char c : codeset) {
        if (c == '-' || c == '_') continue;
        plain += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return plain == name;
}

// The locale the variables name, as setlocale picks it: LC_ALL, LC_CTYPE, LANG.
std::string_view namedLocale(const std::function<const char*(const char*)>& environment) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = environment(name);
        if (value && *value) return value;
    }
    return "C";
}

// A locale this system does not have still says what the terminal shows
// by its name (en_US.UTF-8 where only C.UTF-8 is installed).
bool namedUtf8(std::string_view locale) {
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    return sameIgnoringCaseAndDashes(locale.substr(dot + 1, locale.find('@', dot) - dot - 1), "UTF8");
}

}  // namespace

bool localeIsUtf8(const std::function<const char*(const char*)>& environment) {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = current ? current : "C";
    if (!std::setlocale(LC_CTYPE, "")) return namedUtf8(namedLocale(environment));
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 = codeset && sameIgnoringCaseAndDashes(codeset, "UTF8");
    std::setlocale(LC_CTYPE, previous.c_str());
    return utf8;
}

}  // namespace landscape

#endif
