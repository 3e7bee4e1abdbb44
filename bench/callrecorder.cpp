// The program's one recorder, which every RecMgrCall of the benchmark
// reaches (linked with -Wl,--wrap=RecMgrCall); recording is off while
// anything is timed.
#include "callrecorder.h"

#include <errno.h>

namespace bench {

CallRecorder& Recorder() {
  static CallRecorder recorder(program_invocation_short_name);
  return recorder;
}

}  // namespace bench

extern "C" __attribute__((visibility("default"))) int __wrap_RecMgrCall(uint16_t op, void* pos, void* data,
                                                                        uint32_t* dataLen, void* keyBuf,
                                                                        uint8_t keyLen, int8_t keyNum) {
  return bench::Recorder().Call(op, pos, data, dataLen, keyBuf, keyLen, keyNum);
}
