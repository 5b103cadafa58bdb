// Placing the text of one field into its fixed width.
#pragma once

#include <string>
#include <string_view>

namespace torva::postproc {

// Appends `width` asterisks, the field of a value that does not fit; none
// for a width below 1.
inline void append_asterisks(std::string& line, int width) {
  if (width > 0) line.append(static_cast<std::string::size_type>(width), '*');
}

// Appends `text` right-justified with blanks in `width` columns, or `width`
// asterisks when the text is wider than the field. Always `width` characters,
// none for a width below 1.
inline void append_right_justified(std::string& line, std::string_view text, int width) {
  if (width < 0 || text.size() > static_cast<std::string::size_type>(width)) {
    append_asterisks(line, width);
  } else {
    line.append(static_cast<std::string::size_type>(width) - text.size(), ' ');
    line.append(text);
  }
}

}  // namespace torva::postproc
