// libcurl, loaded when the first FTP connection opens rather than linked:
// the library and everything it brings (TLS, Kerberos, LDAP, SSH, ...) cost
// every program that links Sendrix several milliseconds of its start, and
// most runs never make a transfer. curl's own header still gives the types
// and the functions' signatures; the functions are reached through a table.
#pragma once

#include <curl/curl.h>

#include <string>

namespace sendrix {

// The functions of libcurl the connection calls.
#define SENDRIX_CURL_FUNCTIONS(X) \
  X(global_init)                  \
  X(easy_init)                    \
  X(easy_setopt)                  \
  X(easy_getinfo)                 \
  X(easy_cleanup)                 \
  X(easy_strerror)                \
  X(easy_escape)                  \
  X(free)                         \
  X(multi_init)                   \
  X(multi_cleanup)                \
  X(multi_add_handle)             \
  X(multi_remove_handle)          \
  X(multi_perform)                \
  X(multi_poll)                   \
  X(multi_info_read)              \
  X(slist_append)                 \
  X(slist_free_all)               \
  X(url)                          \
  X(url_set)                      \
  X(url_get)                      \
  X(url_cleanup)

// Each member is curl_<name> of the same type, e.g. easy_init is
// curl_easy_init.
struct CurlApi {
#define SENDRIX_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;
  SENDRIX_CURL_FUNCTIONS(SENDRIX_CURL_MEMBER)
#undef SENDRIX_CURL_MEMBER
};

// The file loaded: the ABI of the header it is built against.
inline constexpr char kCurlLibraryFile[] = "libcurl.so.4";

// The process's libcurl, loaded, resolved and globally initialised on the
// first call from any thread (curl_global_init is not thread-safe, so it
// runs inside the one-time load, before any handle exists). Null when that
// failed, with why in `error`; a failure stays (the next call gives the
// same answer without trying again). The library stays loaded for the
// life of the process.
const CurlApi* Curl(std::string& error);

// Loads `file` and resolves every function of the table, without the global
// initialisation: the first step of Curl(), apart for tests. False with the
// reason in `error`; nothing stays loaded then.
bool LoadCurlLibrary(const char* file, CurlApi& api, std::string& error);

}  // namespace sendrix
