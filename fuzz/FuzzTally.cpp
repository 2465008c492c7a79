#include "FuzzTally.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace citadel::fuzz {
namespace {

const char* targetName = "";
uint64_t accepted = 0;
uint64_t refused = 0;

// The fuzzer leaves through exit() when its time or its run count is up, so the handler runs then.
void PrintTally() {
    std::fprintf(stderr, "fuzz tally %s: %llu inputs, %llu refused cleanly, %llu accepted\n", targetName,
                 static_cast<unsigned long long>(accepted + refused), static_cast<unsigned long long>(refused),
                 static_cast<unsigned long long>(accepted));
}

}  // namespace

void FuzzTally::Start(const char* target) {
    targetName = target;
    std::atexit(PrintTally);
}

void FuzzTally::Count(bool wasAccepted) { ++(wasAccepted ? accepted : refused); }

}  // namespace citadel::fuzz
