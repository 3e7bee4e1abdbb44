// Two tiny libraries for the exported-symbol check: one shows a function,
// the other a function and a variable.
extern "C" __attribute__((visibility("default"))) int SampleFunction() { return 1; }

#ifdef SAMPLE_WITH_DATA
extern "C" {
__attribute__((visibility("default"))) int SampleData = 2;
}
#endif
