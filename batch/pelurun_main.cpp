// pelurun: one batch of the PELU chain in the run folder named by argument 1.
#include "batch/pelu_chain.h"
#include "kit/kit.h"

int main() {
  const auto kit = torva::kit::make_platform_kit();
  return torva::batch::run_pelurun(*kit);
}
