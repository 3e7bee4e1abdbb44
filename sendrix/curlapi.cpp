/*
 * Opens the shared library at run time and fills a table with its function pointers, through which
 * all later calls go. Curl() runs LoadCurlLibrary and then the global initialisation, once per
 * process, and keeps either the table's address or the failure text in function statics.
 */
#include "curlapi.h"

#include <dlfcn.h>

#include <mutex>

namespace sendrix {

namespace {

std::string CannotLoad(const char* file, const char* why) {
  return std::string("The FTP library (") + file + ") could not be loaded: " + (why ? why : "unknown error");
}

}  // namespace

bool LoadCurlLibrary(const char* file, CurlApi& api, std::string& error) {
  // Local: curl's symbols (and those of what it brings) are ours alone,
  // never bound to by other libraries of the process.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = CannotLoad(file, dlerror());
    return false;
  }
  // Filled aside and copied to `api` only when every symbol resolved, so a failed load leaves the
  // caller's table as it was.
  CurlApi loaded;
  bool ok = true;
// The first dlerror() clears an older error, so the text read after a failed dlsym belongs to that
// symbol. Once `ok` is false the remaining expansions do nothing, which keeps the first error.
#define SENDRIX_CURL_RESOLVE(name)                                                       \
  if (ok) {                                                                              \
    dlerror();                                                                           \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(handle, "curl_" #name)); \
    if (!loaded.name) {                                                                  \
      error = CannotLoad(file, dlerror());                                               \
      ok = false;                                                                        \
    }                                                                                    \
  }
  SENDRIX_CURL_FUNCTIONS(SENDRIX_CURL_RESOLVE)
#undef SENDRIX_CURL_RESOLVE
  if (!ok) {
    dlclose(handle);
    return false;
  }
  api = loaded;
  return true;
}

const CurlApi* Curl(std::string& error) {
  static std::once_flag once;
  static CurlApi api;
  static const CurlApi* loaded = nullptr;
  static std::string failure;
  std::call_once(once, [] {
    if (!LoadCurlLibrary(kCurlLibraryFile, api, failure)) return;
    const CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
      failure =
          std::string("The FTP library (") + kCurlLibraryFile + ") could not be started: " + api.easy_strerror(code);
      return;
    }
    loaded = &api;
  });
  // call_once has completed by now in every calling thread, so the statics are read without a
  // lock.
  if (!loaded) error = failure;
  return loaded;
}

}  // namespace sendrix
