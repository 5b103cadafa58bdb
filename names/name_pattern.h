// File-name patterns as the Windows folder search takes them, with the
// programs' letter-case rule (names/letter_case.h), matched against a long
// name on both platforms.
#pragma once

#include <span>
#include <string_view>

#include "names/letter_case.h"

namespace torva::names {

// True when the name matches the pattern: '*' stands for any run of
// characters (also none), '?' for exactly one (a UTF-8 character, or a byte
// outside valid UTF-8), letter case is ignored as same_name_ignoring_case
// ignores it, and a pattern that ends in ".*" also matches a name without a
// dot ("C1*.*" matches "C1X").
bool name_matches(std::string_view pattern, std::string_view name);

// True when the name matches one of the patterns, each without its trailing
// blanks; a blank pattern matches nothing. The spared patterns of
// Kit::delete_files.
bool matches_any(std::span<const std::string_view> patterns, std::string_view name);

}  // namespace torva::names
