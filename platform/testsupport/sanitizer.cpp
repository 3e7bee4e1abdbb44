// The leak checker's suppressions for every test program. fontconfig, loaded
// by the Qt widgets, keeps caches that it never frees; the leak checker is
// told so, and still reports any leak of ours. (Visible, so that the
// sanitizer runtime finds it; lsan.supp holds the same for programs.)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
