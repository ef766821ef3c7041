#pragma once
// One capability from the terminal's compiled terminfo entry: whether
// erasing paints the background colour in force (bce). Without it a
// terminal erases to its own default background, and black paper must be
// written cell by cell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace landscape::terminal {

// The bce flag of a compiled entry (both the 16-bit and the 32-bit number
// formats); nothing when the bytes are no entry.
std::optional<bool> backColourEraseInEntry(std::string_view entry);

// The folders searched, in order, from TERMINFO, HOME, TERMINFO_DIRS (an
// empty part is the system's folders) and the system's folders. Empty
// values are left out.
std::vector<std::string> terminfoFolders(const char* terminfo, const char* home, const char* terminfoDirs);

// The bce flag of `term`'s entry in the first folder that has one; nothing
// when none has, or `term` is no plain name.
std::optional<bool> terminfoBackColourErase(std::string_view term, const std::vector<std::string>& folders);

}  // namespace landscape::terminal
