/*
 * Runs a check over a range of items on a pool of threads that take blocks of items from a shared
 * counter. A single stop flag is set by a failing check and by report_mismatch, so every thread
 * ends soon after the first mismatch and only the first report is printed. say serialises output
 * lines from all threads under one lock.
 */
#include "tests/fields/exhaustive_harness.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace torva::fields::test {
namespace {

// A step beyond the largest domain, 2^32 bit patterns, checks item 0 alone.
constexpr std::uint64_t kMaxStep = std::uint64_t{1} << 32;

std::mutex print_lock;
// Set by the first mismatch and never cleared, so a later run_blocks in the same program returns
// at once.
std::atomic<bool> stop{false};

// The decimal number that is the whole text, or 0.
std::uint64_t whole_number(std::string_view text) {
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Trailing text, a sign or an overflow gives 0, which the caller rejects as below 1.
  return error == std::errc{} && end == text.data() + text.size() ? n : 0;
}

}  // namespace

std::optional<ExhaustiveOptions> exhaustive_options(int argc, char** argv) {
  const std::uint64_t threads =
      argc > 1 ? whole_number(argv[1]) : std::max(1u, std::thread::hardware_concurrency());
  const std::uint64_t step = argc > 2 ? whole_number(argv[2]) : 1;
  if (argc > 3 || threads < 1 || threads > 4096 || step < 1 || step > kMaxStep) {
    std::cerr << "usage: " << argv[0] << " [THREADS [STEP]]\n";
    return std::nullopt;
  }
  return ExhaustiveOptions{static_cast<unsigned>(threads), step};
}

void say(const std::string& line) {
  const std::lock_guard<std::mutex> lock(print_lock);
  std::cout << line << std::endl;
}

void report_mismatch(const std::string& what) {
  // exchange returns the old value, so only the caller that flips the flag first prints.
  if (!stop.exchange(true)) say("mismatch: " + what);
}

bool mismatch_found() { return stop; }

std::uint64_t run_blocks(std::uint64_t count, const ExhaustiveOptions& options,
                         const std::function<bool(std::uint64_t)>& check) {
  constexpr std::uint64_t kBlock = 1 << 16;
  const std::uint64_t blocks = (count + kBlock - 1) / kBlock;
  const std::uint64_t step = options.step;
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> agreed{0};
  auto work = [&] {
    for (std::uint64_t b; !stop && (b = next++) < blocks;) {
      const std::uint64_t end = std::min(count, (b + 1) * kBlock);
      std::uint64_t n = 0;
      // The first multiple of step at or after the block's start: with step 3, block 1 starts at
      // 65536 and (65536 + 2) / 3 * 3 = 65538.
      for (std::uint64_t i = (b * kBlock + step - 1) / step * step; i < end && !stop;
           i += step, ++n) {
        if (!check(i)) {
          stop = true;
          break;
        }
      }
      agreed += n;
      // Progress is printed only when there are at least 1024 blocks, so blocks / 16 is at least
      // 64 and the modulus is never zero.
      if (blocks >= 1024 && (b + 1) % (blocks / 16) == 0) {
        say(std::to_string((b + 1) * 100 / blocks) + "% of the blocks taken");
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < options.threads; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  return agreed;
}

std::string hex(std::uint32_t bits) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + 8, bits, 16).ptr;
  const auto count = static_cast<std::size_t>(end - digits);
  // to_chars writes no leading zeros, so they are added to reach 8 digits: 255 gives 0x000000ff.
  return "0x" + std::string(8 - count, '0') + std::string(digits, count);
}

std::string Stopwatch::seconds() const {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 1).ptr;
  return std::string(text, end);
}

}  // namespace torva::fields::test
