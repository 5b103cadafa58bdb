// The record file of the stand-ins: every start of a stand-in appends one
// line to "toolrun.log" in its current folder, so that a test can see which
// programs ran, in which order, with which argument words and where.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace torva::tools {

inline constexpr std::string_view kRecordFile = "toolrun.log";

// "NAME [word1] [word2] in [folder]": each argument word in brackets, so that
// blanks and empty words stay visible; "NAME in [folder]" without arguments.
std::string record_line(std::string_view name, std::span<const std::string> args,
                        std::string_view folder);

// The current folder as UTF-8 text; "?" when the system cannot tell it.
std::string current_folder_text();

// Appends the record line of this start and LF to the record file of the
// current folder. Returns the number of this start of `name` in the folder,
// counted over the record file's lines (1 at the first start), or 0 when the
// record file cannot be written.
int append_record(std::string_view name, std::span<const std::string> args);

}  // namespace torva::tools
