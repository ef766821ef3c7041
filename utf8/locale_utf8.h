#pragma once
// POSIX systems only: Windows says what its console shows by its code page.
#ifndef _WIN32

#include <functional>

namespace landscape {

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG, as setlocale with ""
// reads them) has UTF-8 characters; a locale this system does not have
// says so by its name. `environment` looks a variable up. The process's
// own locale is left as it was.
bool localeIsUtf8(const std::function<const char*(const char*)>& environment);

}  // namespace landscape

#endif
