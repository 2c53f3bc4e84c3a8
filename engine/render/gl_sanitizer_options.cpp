// Under AddressSanitizer, Mesa's software GL (llvmpipe) keeps a few hundred bytes in its JIT-compiled
// code, and SDL's D-Bus connection a kilobyte, that the leak checker cannot name or suppress; leak
// checking is off for the binaries that open a window or a GL context. Every other sanitizer check
// stays on.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}
