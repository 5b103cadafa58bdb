// The three reports that the water model stand-in leaves for a run. Their
// content follows from the run name alone (the same name always gives the
// same bytes), so that tests can compare what the post-processor makes of
// them with what it makes of the same reports written directly.
#pragma once

#include <string>
#include <string_view>

namespace torva::tools {

// The risk report ("ecoriskc.qzk") of a run covering `years` years (1 to 60)
// for `chemicals` chemicals (1 to 3): header lines with the count marker and
// count line, the coverage line and the data marker "Field 29:", "Field 57:"
// or "Field 85:", a column heading line, then one row per year. A row holds
// a six-column rank label and, for each chemical, fourteen groups of 21
// columns (value as E10.2, three blanks, event date yy/mm/dd); every column
// is ranked on its own in descending order of value, and its event dates lie
// in distinct covered years, all within one century. Lines end in CR LF.
std::string risk_report_text(std::string_view run_name, int chemicals, int years);

// The run's general report ("report.qzk") and ecotoxicity report
// ("ecotoxc.qzk"); `inputs` is how the two input files were named.
std::string run_report_text(std::string_view run_name, std::string_view inputs, int chemicals,
                            int years);
std::string ecotox_report_text(std::string_view run_name, int chemicals);

}  // namespace torva::tools
