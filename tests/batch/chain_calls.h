// Test helpers for the chain tests on the recording kit.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/kit/recording_kit.h"

namespace torva::batch::test {

// The calls that the chain made: those after the frame's listing.
inline std::vector<kit::Call> chain_calls(const kit::RecordingKit& kit) {
  const auto& calls = kit.calls();
  const auto listing = std::find_if(calls.begin(), calls.end(),
                                    [](const kit::Call& call) { return call.op == "list_files"; });
  if (listing == calls.end()) return {};
  return {listing + 1, calls.end()};
}

// The command lines of the programs started, in order.
inline std::vector<std::string> started(const kit::RecordingKit& kit) {
  std::vector<std::string> lines;
  for (const kit::Call& call : kit.calls()) {
    if (call.op == "run_command") lines.push_back(call.args[0]);
  }
  return lines;
}

// The parts one after the other.
inline std::vector<kit::Call> joined(std::initializer_list<std::vector<kit::Call>> parts) {
  std::vector<kit::Call> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace torva::batch::test
