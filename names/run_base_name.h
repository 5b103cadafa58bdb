// The run base name of pelurun's inputs and of the post-processor's risk
// reports.
#pragma once

#include <string_view>

namespace torva::names {

// The name less its last four characters (the dot and the extension of
// "X.PDY" or "X.rzk"); empty for a name of four characters or fewer. The
// letter case stays as given.
inline std::string_view run_base_name(std::string_view name) {
  return name.size() <= 4 ? std::string_view{} : name.substr(0, name.size() - 4);
}

}  // namespace torva::names
