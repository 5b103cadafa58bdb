// Placing the text of one field into its fixed width.
#pragma once

#include <string>
#include <string_view>

namespace torva::postproc {

// Appends `text` right-justified with blanks in `width` columns, or `width`
// asterisks when the text is wider than the field. Always `width` characters.
inline void append_right_justified(std::string& line, std::string_view text, int width) {
  const auto columns = static_cast<std::string::size_type>(width);
  if (text.size() > columns) {
    line.append(columns, '*');
  } else {
    line.append(columns - text.size(), ' ');
    line.append(text);
  }
}

}  // namespace torva::postproc
