// sedarun: one batch of the SEDA chain in the run folder named by argument 1;
// argument 2 beginning with "1" asks for a pause after the listing.
#include "batch/seda_chain.h"
#include "kit/kit.h"

int main() {
  const auto kit = torva::kit::make_platform_kit();
  return torva::batch::run_sedarun(*kit);
}
