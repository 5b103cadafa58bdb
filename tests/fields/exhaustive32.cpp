// Checks every single-precision bit pattern (or every STEP-th one):
//  - the value's text with 9 significant digits, read as a real field as
//    wide as the text, gives the same bits back (a NaN gives any NaN; the
//    infinities also read back from "Infinity" and "-Infinity");
//  - E14.4, E11.2 and G15.5E2 of the value equal the slow reference.
// Usage: exhaustive32 [THREADS [STEP]]. Prints the first mismatch found, in
// hex, and exits with 1; exits with 0 when every pattern agrees.
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "field_edit_reference.h"
#include "fields/field_edit.h"
#include "fields/record_reader.h"

namespace {

using torva::fields::Descriptor;

std::mutex print_lock;
std::atomic<bool> stop{false};

void say(const std::string& line) {
  const std::lock_guard<std::mutex> lock(print_lock);
  std::cout << line << std::endl;
}

std::string hex(std::uint32_t bits) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + 8, bits, 16).ptr;
  const auto count = static_cast<std::size_t>(end - digits);
  return "0x" + std::string(8 - count, '0') + std::string(digits, count);
}

void report(std::uint32_t bits, const std::string& what) {
  if (stop.exchange(true)) return;  // only the first mismatch
  say("mismatch at bits " + hex(bits) + ": " + what);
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
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                                    : std::max(1u, std::thread::hardware_concurrency());
  const std::uint64_t step = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  if (threads < 1 || step < 1) {
    std::cerr << "usage: exhaustive32 [THREADS [STEP]]\n";
    return 2;
  }
  say("checking 1 in " + std::to_string(step) + " of the 2^32 bit patterns on " +
      std::to_string(threads) + " threads");

  // Blocks of 2^16 patterns go to whichever thread is free, so that slow
  // stretches (long expansions of tiny values) do not hold one thread back.
  constexpr std::uint64_t kBlock = 1 << 16;
  constexpr std::uint64_t kBlocks = (std::uint64_t{1} << 32) / kBlock;
  std::atomic<std::uint64_t> next_block{0};
  std::atomic<std::uint64_t> checked{0};
  const auto start = std::chrono::steady_clock::now();

  auto work = [&] {
    for (std::uint64_t b; !stop && (b = next_block++) < kBlocks;) {
      std::uint64_t count = 0;
      const std::uint64_t first = (b * kBlock + step - 1) / step * step;
      for (std::uint64_t p = first; p < (b + 1) * kBlock && !stop; p += step, ++count) {
        if (!check(static_cast<std::uint32_t>(p))) break;
      }
      checked += count;
      if (b % 4096 == 4095) say(std::to_string((b + 1) * 100 / kBlocks) + "% of the blocks taken");
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char time[32];
  const auto time_end =
      std::to_chars(time, time + sizeof time, seconds, std::chars_format::fixed, 1).ptr;
  say(std::to_string(checked.load()) + " patterns checked in " + std::string(time, time_end) +
      " s: " + (stop ? "MISMATCH" : "all agree"));
  return stop ? 1 : 0;
}
