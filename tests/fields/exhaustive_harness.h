// The harness of the exhaustive checks: a check runs over a whole domain of
// items (bit patterns, spellings, ...) in blocks on several threads, and the
// run stops at the first mismatch, which is printed once.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torva::fields::test {

// The command line of a check, "[THREADS [STEP]]": the threads to use (by
// default as many as the hardware runs at once) and every how manieth item
// to check (by default every one).
struct ExhaustiveOptions {
  unsigned threads;
  std::uint64_t step;
};

// The options from the command line, or nothing (after printing how to call
// the program on standard error) when they are not numbers of at least 1 (a
// step at most 2^32).
std::optional<ExhaustiveOptions> exhaustive_options(int argc, char** argv);

// Prints the line on standard output, whole, from any thread.
void say(const std::string& line);

// Reports a mismatch and stops every run: only the first one is printed.
void report_mismatch(const std::string& what);
bool mismatch_found();

// Calls check(item) for every options.step-th item from 0 below count (the
// multiples of the step) until one returns false, which reports its
// mismatch first, or a mismatch is reported. Blocks of 2^16 items go to
// whichever thread is free, so that slow stretches hold no thread back; a
// long run says how far it has got at every sixteenth of its blocks.
// Returns how many items agreed.
std::uint64_t run_blocks(std::uint64_t count, const ExhaustiveOptions& options,
                         const std::function<bool(std::uint64_t)>& check);

// "0x" and the 8 hexadecimal digits of the bits.
std::string hex(std::uint32_t bits);

// The time since the object was made, as seconds with one decimal.
class Stopwatch {
 public:
  std::string seconds() const;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace torva::fields::test
