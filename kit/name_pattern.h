// File-name comparison as the Windows file system does it:
// letters a-z and A-Z are the same, every other byte stands for itself.
#pragma once

#include <string>
#include <string_view>

namespace torva::kit {

// The name with a-z made A-Z: two names are the same ignoring letter case
// exactly when their folded names are equal.
std::string folded_name(std::string_view name);

// True when the two names differ at most in the letter case of a-z.
bool same_name_ignoring_case(std::string_view a, std::string_view b);

// True when the name matches the pattern: '*' stands for any run of
// characters (also none), '?' for exactly one, letter case is ignored, and a
// pattern that ends in ".*" also matches a name without a dot ("C1*.*" matches
// "C1X").
bool name_matches(std::string_view pattern, std::string_view name);

}  // namespace torva::kit
