#pragma once
// The facts of this process that the detection needs besides the
// variables: the locale's character set and TERM's terminfo entry.

#include "terminal/abilities/detect.h"

namespace landscape::terminal {

// Reads the locale from the environment (LC_ALL, LC_CTYPE, LANG) and the
// terminfo entry named by TERM; changes nothing in the process.
LocalFacts readLocalFacts(const EnvironmentLookup& environment);

}  // namespace landscape::terminal
