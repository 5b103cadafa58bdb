/*
 * Forms each trace line from the general field of one weight, with the blanks around it trimmed.
 */
#include "postproc/percentile_trace.h"

#include "fields/field_edit.h"

namespace torva::postproc {

namespace {

std::string trace_line(const char* name, float value) {
  std::string field;
  fields::append_general(field, value);
  const std::size_t first = field.find_first_not_of(' ');
  const std::size_t last = field.find_last_not_of(' ');
  // The name and "=" come first, with no blank between them and the value.
  return std::string(name) + "=" + field.substr(first, last - first + 1);
}

}  // namespace

std::array<std::string, 3> trace_lines(const PercentileWeights& weights) {
  return {trace_line("fp10", weights.fp10), trace_line("frc1", weights.frc1),
          trace_line("frc2", weights.frc2)};
}

}  // namespace torva::postproc
