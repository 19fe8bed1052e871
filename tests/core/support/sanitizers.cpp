// Fontconfig keeps some pointers as offsets, so LeakSanitizer takes what they hold for lost.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}
