// Reads one field from a one-line file through the record reader, so that
// field tests also go through the cutting of the line into fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fields/record_reader.h"

namespace torva::fields::testing {

// The field text right-justified in `width` columns, then LF; a longer text
// is left as it is.
inline std::string field_line(std::string_view text, int width) {
  std::string line;
  if (text.size() < static_cast<std::size_t>(width)) line.assign(width - text.size(), ' ');
  line += text;
  line += '\n';
  return line;
}

template <typename T>
ReadOutcome read_one_field(std::string_view text, Descriptor descriptor, T& value) {
  const std::string line = field_line(text, descriptor.width);
  RecordReader reader(line);
  const Destination destinations[] = {&value};
  return reader.read(std::span(&descriptor, 1), destinations);
}

}  // namespace torva::fields::testing
