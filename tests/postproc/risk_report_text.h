// Risk report texts for tests: header lines with the markers in their
// columns, and data rows in the fixed layout (label F6.0, then per group
// E10.2, 3 blanks, I2 year, blank, I2 month, blank, I2 day).
#pragma once

#include <string>

namespace torva::postproc::test {

// The number right-aligned in a field of the width.
inline std::string right(long number, std::size_t width) {
  std::string text = std::to_string(number);
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

inline std::string count_marker(int chemicals) {
  return "  Event Durations (days) for each chemical\n"
         "  Number of chemicals :" +
         right(chemicals, 8) + "\n";
}

inline std::string coverage(const std::string& first, const std::string& last) {
  return "     Meteorological data coverage: " + first + " to " + last + "\n";
}

inline std::string data_marker(int chemicals) {
  const char* markers[] = {"Field 29:", "Field 57:", "Field 85:"};
  return "  " + std::string(markers[chemicals - 1]) + " ranked values and event dates\n" +
         "  Rank  Peak ...\n";
}

// One group: the value as a 10-character field text and its event date.
inline std::string group(const std::string& value10, int year, int month, int day) {
  return value10 + "   " + right(year, 2) + " " + right(month, 2) + " " + right(day, 2);
}

// Data row r (1 to 99) of `groups` groups: group g (0-based) holds
// "(g + 1).rrE-3", that is (g + 1 + r / 100) thousandths, dated year 60 + r,
// month g % 12 + 1, day r.
inline std::string numbered_row(int row, int groups) {
  std::string line = right(row, 6);
  std::string hundredths = std::to_string(row);
  if (row < 10) hundredths.insert(0, 1, '0');
  for (int g = 0; g < groups; ++g) {
    std::string value = right(g + 1, 4);
    value += '.';
    value += hundredths;
    value += "E-3";
    line += group(value, 60 + row, g % 12 + 1, row);
  }
  line += '\n';
  return line;
}

// Data rows from..to of numbered_row.
inline std::string numbered_rows(int from, int to, int groups) {
  std::string text;
  for (int r = from; r <= to; ++r) text += numbered_row(r, groups);
  return text;
}

}  // namespace torva::postproc::test
