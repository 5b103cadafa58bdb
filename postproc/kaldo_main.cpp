// kaldo: turns the risk reports ("*.rzk") of the current folder into
// concentration reports. No arguments.
#include <iostream>

#include "kit/kit.h"
#include "postproc/run_loop.h"

int main() {
  const auto kit = torva::kit::make_platform_kit();
  return torva::postproc::run_post_processor(*kit, std::cerr);
}
