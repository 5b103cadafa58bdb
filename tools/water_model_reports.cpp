/*
 * Builds the water model's report texts from the run name. hash_text seeds Numbers, and every
 * figure comes from its sequence, so the text depends only on the name, the counts and the order
 * of the between calls; adding or moving a draw changes every figure after it. risk_report_text
 * draws the first covered year, then a share per chemical, then chemical_columns. That draws a
 * peak per year, derives each later statistic as a fraction of the one before, and ranks each
 * column. Rows are printed as E10.2 fields with yy/mm/dd dates. ecotox_report_text uses its own
 * generator seeded from the same hash.
 */
#include "tools/water_model_reports.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

namespace torva::tools {

namespace {

// Concentrations are whole multiples of 1e-9 mg/L, so that ranking and the
// two-digit rounding of E10.2 are exact integer work.
constexpr int kAmountExponent = -9;
// Column index 2*s + compartment puts water in even and benthic pore water in odd columns for
// statistic s in 0 to 6.
constexpr int kGroups = 14;  // per chemical: 7 statistics x (water, benthic pore water)
constexpr int kStatistics = 7;

// FNV-1a: the seed of a run's numbers.
std::uint64_t hash_text(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    // Bytes are taken as unsigned, so characters above 127 hash alike where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// splitmix64: a small generator whose sequence is the same on every platform.
class Numbers {
 public:
  explicit Numbers(std::uint64_t seed) : state_(seed) {}
  // A whole number in [low, high].
  int between(int low, int high) {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Needs low <= high. Example: between(1, 12) returns 1 + z % 12.
    return low + static_cast<int>(z % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t state_;
};

struct Cell {
  std::uint64_t amount = 0;  // in units of 10^kAmountExponent
  int year = 0;
  int month = 0;
  int day = 0;
};

int days_in_month(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Gregorian leap rule: 1900 has 28 February days, 2000 has 29.
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

void append_number(std::string& out, long long value) {
  char digits[24] = {};
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void append_right(std::string& out, long long value, std::size_t width) {
  std::string text;
  append_number(text, value);
  // Pads on the left but never truncates; a number wider than width is written whole and shifts
  // later columns.
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

void append_two_digits(std::string& out, int value) {
  // Only for 0 to 99; years, months, days, mantissas and exponents passed here stay in that range.
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

// The amount as an E10.2 field: "  0.DDE-XX", two significant digits rounded
// half up.
void append_e10_2(std::string& out, std::uint64_t amount) {
  if (amount == 0) {
    out += "  0.00E+00";
    return;
  }
  char digits[24] = {};
  const auto result = std::to_chars(digits, digits + sizeof digits, amount);
  const int length = static_cast<int>(result.ptr - digits);
  // Example: amount 123456789 has length 9, so mantissa 12 and exponent 0 give "  0.12E+00", which
  // is 0.123456789 mg/L.
  int mantissa = (digits[0] - '0') * 10 + (length > 1 ? digits[1] - '0' : 0);
  int exponent = length + kAmountExponent;
  if (length > 2 && digits[2] >= '5') ++mantissa;
  // Example: amount 995 rounds to mantissa 100, which becomes 10 with exponent -6 + 1 = -5, giving
  // "  0.10E-05".
  if (mantissa == 100) {
    mantissa = 10;
    ++exponent;
  }
  out += "  0.";
  append_two_digits(out, mantissa);
  out += exponent < 0 ? "E-" : "E+";
  append_two_digits(out, exponent < 0 ? -exponent : exponent);
}

// Per statistic after the peak (1-, 4-, 21-, 60-, 90-day and yearly average):
// the range, in percent, of its value relative to the statistic before it.
constexpr std::array<std::array<int, 2>, kStatistics - 1> kWaterFactors = {
    {{85, 99}, {70, 95}, {40, 80}, {50, 85}, {70, 95}, {35, 75}}};
constexpr std::array<std::array<int, 2>, kStatistics - 1> kBenthicFactors = {
    {{95, 100}, {90, 99}, {75, 95}, {80, 97}, {85, 99}, {60, 90}}};

std::uint64_t scaled(std::uint64_t amount, int percent) {
  // Integer scaling rounds down but never below 1: scaled(3, 30) is 1. Risk values therefore never
  // reach the zero case of append_e10_2.
  return std::max<std::uint64_t>(1, amount * static_cast<std::uint64_t>(percent) / 100);
}

// One chemical's fourteen columns over the covered years, unranked: the
// cell of year y in column g is columns[g][y].
std::vector<std::vector<Cell>> chemical_columns(Numbers& numbers, int first_year, int years,
                                                int share_percent) {
  std::vector<std::vector<Cell>> columns(kGroups,
                                         std::vector<Cell>(static_cast<std::size_t>(years)));
  for (int y = 0; y < years; ++y) {
    const int year = first_year + y;
    std::uint64_t peak = static_cast<std::uint64_t>(numbers.between(100, 999));
    // A peak of 100 to 999 times 10^2 to 10^4 lies between 10^4 and 9.99·10^6 units.
    for (int power = numbers.between(2, 4); power > 0; --power) peak *= 10;
    std::uint64_t water = scaled(peak, share_percent);
    // Benthic pore water starts at 10 to 40 percent of the water peak.
    std::uint64_t benthic = scaled(water, numbers.between(10, 40));
    for (int s = 0; s < kStatistics; ++s) {
      if (s > 0) {
        const auto& wf = kWaterFactors[static_cast<std::size_t>(s - 1)];
        const auto& bf = kBenthicFactors[static_cast<std::size_t>(s - 1)];
        water = scaled(water, numbers.between(wf[0], wf[1]));
        benthic = scaled(benthic, numbers.between(bf[0], bf[1]));
      }
      for (int compartment = 0; compartment < 2; ++compartment) {
        Cell& cell =
            columns[static_cast<std::size_t>(2 * s + compartment)][static_cast<std::size_t>(y)];
        cell.amount = compartment == 0 ? water : benthic;
        cell.year = year;
        // Each compartment draws its own date within year y, so the dates in a column lie in
        // distinct years.
        cell.month = numbers.between(1, 12);
        cell.day = numbers.between(1, days_in_month(year, cell.month));
      }
    }
  }
  for (auto& column : columns) {
    // Each column is sorted on its own, so one row's groups can come from different years;
    // stable_sort keeps equal amounts in year order.
    std::stable_sort(column.begin(), column.end(),
                     [](const Cell& a, const Cell& b) { return a.amount > b.amount; });
  }
  return columns;
}

void append_group(std::string& out, const Cell& cell) {
  append_e10_2(out, cell.amount);
  out += "   ";
  append_two_digits(out, cell.year % 100);
  out += '/';
  append_two_digits(out, cell.month);
  out += '/';
  append_two_digits(out, cell.day);
}

void append_line(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

}  // namespace

std::string risk_report_text(std::string_view run_name, int chemicals, int years) {
  Numbers numbers(hash_text(run_name));
  // All covered years lie in 1940 to 1999, so two-digit years stay in order.
  const int first_year = 1940 + numbers.between(0, 60 - years);
  const int last_year = first_year + years - 1;

  std::vector<std::vector<std::vector<Cell>>> table;
  for (int c = 0; c < chemicals; ++c) {
    // The first chemical keeps the full peak; later ones get 10 to 80 percent of theirs.
    const int share = c == 0 ? 100 : numbers.between(10, 80);
    table.push_back(chemical_columns(numbers, first_year, years, share));
  }

  std::string out;
  append_line(out, " Water body exposure: ranked yearly concentrations (mg/L)");
  append_line(out, std::string(" Run: ") + std::string(run_name));
  append_line(out, "");
  append_line(out, "  Event Durations: peak, 1, 4, 21, 60 and 90 days, year");
  std::string line = " Number of chemicals:";
  // The label is padded to 23 columns and the count right-aligned in 8, so the count ends in
  // column 31.
  line.resize(23, ' ');
  append_right(line, chemicals, 8);
  append_line(out, line);
  line = "     Meteorological data coverage: ";
  append_number(line, first_year);
  line += " to ";
  append_number(line, last_year);
  append_line(out, line);
  append_line(out, "");
  line = "  Field ";
  // For 1, 2 or 3 chemicals this gives "Field 29", "Field 57" or "Field 85".
  append_number(line, 1 + 28 * chemicals);
  line += ": each column ranked on its own, event dates yy/mm/dd";
  append_line(out, line);
  append_line(out, "  Rank  peak, 1-day, 4-day, 21-day, 60-day, 90-day, yearly: water, benthic");
  for (int r = 0; r < years; ++r) {
    line.clear();
    // A six-column rank label, then 21 columns per group: 10 for the value, 3 blanks and 8 for the
    // date.
    append_right(line, r + 1, 6);
    for (const auto& columns : table) {
      for (const auto& column : columns) append_group(line, column[static_cast<std::size_t>(r)]);
    }
    append_line(out, line);
  }
  return out;
}

std::string run_report_text(std::string_view run_name, std::string_view inputs, int chemicals,
                            int years) {
  std::string out;
  append_line(out, " Water model run report");
  append_line(out, std::string(" Run: ") + std::string(run_name));
  append_line(out, std::string(" Inputs: ") + std::string(inputs));
  std::string line = " Years simulated: ";
  append_number(line, years);
  line += "  Chemicals: ";
  append_number(line, chemicals);
  append_line(out, line);
  append_line(out, " Normal end of run");
  return out;
}

std::string ecotox_report_text(std::string_view run_name, int chemicals) {
  Numbers numbers(hash_text(run_name) ^ 0x5EC0u);
  std::string out;
  append_line(out, " Ecotoxicity summary");
  append_line(out, std::string(" Run: ") + std::string(run_name));
  for (int c = 1; c <= chemicals; ++c) {
    std::string line = " Chemical";
    append_right(line, c, 2);
    line += "  acute risk quotient";
    // 10 to 999 times 10^5 units prints exponents -2 to 0; the chronic value below, at 10^4,
    // prints one less.
    append_e10_2(line, static_cast<std::uint64_t>(numbers.between(10, 999)) * 100000);
    line += "  chronic risk quotient";
    append_e10_2(line, static_cast<std::uint64_t>(numbers.between(10, 999)) * 10000);
    append_line(out, line);
  }
  return out;
}

}  // namespace torva::tools
