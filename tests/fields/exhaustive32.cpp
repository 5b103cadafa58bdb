// Checks every single-precision bit pattern (or every STEP-th one):
//  - the value's text with 9 significant digits, read as a real field as
//    wide as the text, gives the same bits back (a NaN gives any NaN; the
//    infinities also read back from "Infinity" and "-Infinity");
//  - E14.4, E11.2 and G15.5E2 of the value equal the slow reference.
// Usage: exhaustive32 [THREADS [STEP]]. Prints the first mismatch found, in
// hex, and exits with 1; exits with 0 when every pattern agrees.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fields/field_edit.h"
#include "fields/record_reader.h"
#include "tests/fields/exhaustive_harness.h"
#include "tests/fields/field_edit_reference.h"

namespace {

using torva::fields::Descriptor;
using namespace torva::fields::test;

void report(std::uint32_t bits, const std::string& what) {
  report_mismatch("at bits " + hex(bits) + ": " + what);
}

// Reads the text as the one real field (E, as wide as the text) of a line.
bool read_real(std::string_view text, float& value) {
  torva::fields::RecordReader reader(text);
  const Descriptor layout[] = {{Descriptor::Kind::kReal, static_cast<int>(text.size()), 2}};
  const torva::fields::Destination destinations[] = {&value};
  return reader.read(layout, destinations).ok();
}

bool reads_back(std::string_view text, float v) {
  float back = 0;
  if (!read_real(text, back)) return false;
  if (std::isnan(v)) return std::isnan(back);
  return std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(v);
}

// Checks one bit pattern; false (after reporting it) on a mismatch.
bool check(std::uint32_t bits) {
  const float v = std::bit_cast<float>(bits);

  char buffer[32];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 8).ptr;
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  if (!reads_back(text, v)) {
    report(bits, "reading \"" + std::string(text) + "\" does not give the value back");
    return false;
  }
  if (std::isinf(v) && !reads_back(v < 0 ? "-Infinity" : "Infinity", v)) {
    report(bits, "the infinity's text does not read back");
    return false;
  }

  namespace ref = torva::fields::reference;
  const ref::Digits41 x = std::isfinite(v) ? ref::digits_41(v) : ref::Digits41{};
  struct Field {
    const char* name;
    std::string edited;
    std::string expected;
  };
  Field fields[] = {{"E14.4", {}, ref::exponent_field(v, x, 14, 4)},
                    {"E11.2", {}, ref::exponent_field(v, x, 11, 2)},
                    {"G15.5E2", {}, ref::general_field(v, x)}};
  torva::fields::append_exponent(fields[0].edited, v, 14, 4);
  torva::fields::append_exponent(fields[1].edited, v, 11, 2);
  torva::fields::append_general(fields[2].edited, v);
  for (const Field& f : fields) {
    if (f.edited != f.expected) {
      report(bits, std::string(f.name) + " [" + f.edited + "], reference [" + f.expected + "]");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<ExhaustiveOptions> options = exhaustive_options(argc, argv);
  if (!options) return 2;
  say("checking 1 in " + std::to_string(options->step) + " of the 2^32 bit patterns on " +
      std::to_string(options->threads) + " threads");
  const Stopwatch time;
  const std::uint64_t checked = run_blocks(std::uint64_t{1} << 32, *options, [](std::uint64_t p) {
    return check(static_cast<std::uint32_t>(p));
  });
  say(std::to_string(checked) + " patterns checked in " + time.seconds() +
      " s: " + (mismatch_found() ? "MISMATCH" : "all agree"));
  return mismatch_found() ? 1 : 0;
}
