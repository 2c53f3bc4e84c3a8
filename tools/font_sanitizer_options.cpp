// Under LeakSanitizer, fontconfig (which cairo asks for the fonts of a picture's labels) keeps its
// font cache until the process ends, and the leak checker counts it as lost. It is the library's
// own cache, so its allocations are left out; every other leak is still reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
