/*
 * Cuts or pads a text to a width in characters.
 */
#include "names/name_field.h"

namespace torva::names {

namespace {

bool continues_sequence(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string fixed_width_field(std::string_view text, std::size_t width, bool utf8) {
  std::size_t end = 0;
  std::size_t characters = 0;
  for (; end < text.size(); ++end) {
    // Continuation bytes join the preceding character, so a cut falls only before a lead byte.
    if (utf8 && continues_sequence(text[end])) continue;
    if (characters == width) break;
    ++characters;
  }
  std::string field(text.substr(0, end));
  // characters never exceeds width, so the pad count cannot wrap.
  field.append(width - characters, ' ');
  return field;
}

}  // namespace torva::names
