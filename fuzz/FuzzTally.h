#pragma once

namespace citadel::fuzz {

// What a target made of the inputs it was given: each one was either accepted or refused with a clear message
// (a crash ends the process instead, and the fuzzer reports it). Two counters, so counting costs nothing beside
// the input; the line "fuzz tally <target>: <n> inputs, <r> refused cleanly, <a> accepted" is printed to the
// error stream once, when the fuzzer ends its run.
class FuzzTally {
public:
    // Names the target in the printed line; call once, from LLVMFuzzerInitialize.
    static void Start(const char* target);
    static void Count(bool wasAccepted);
};

}  // namespace citadel::fuzz
