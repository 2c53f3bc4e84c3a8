#pragma once
// Numbers written by hand on a command line or in a script: plain decimal only ("12", "-0.5",
// "1e3"). No leading space or '+', no hexadecimal, and never nan or infinity, which would slip past
// every range check that follows (nan < 0 is false) and quietly turn a run into another one.
#include <string_view>

namespace cf {

// The whole text as a finite decimal number; false when it is anything else or out of range.
bool ReadDecimal(std::string_view text, double& out);
bool ReadDecimal(std::string_view text, float& out);

}  // namespace cf
