#include "terminal/abilities/local_facts.h"

#include "terminal/abilities/terminfo.h"
#include "utf8/locale_utf8.h"

namespace landscape::terminal {

LocalFacts readLocalFacts(const EnvironmentLookup& environment) {
    LocalFacts facts;
    facts.utf8 = localeIsUtf8(environment);
    const char* term = environment("TERM");
    if (term) {
        facts.backColourErase = terminfoBackColourErase(
            term, terminfoFolders(environment("TERMINFO"), environment("HOME"), environment("TERMINFO_DIRS")));
    }
    return facts;
}

}  // namespace landscape::terminal
