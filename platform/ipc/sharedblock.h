// The shared request block: 68 bytes that the suite's programs share to ask
// each other questions. The asker writes the request fields, sends
// WM_SHAREDREQUEST (or WM_SHAREDADDITEM, ...) to the answering program and
// reads the answer back once SendMessage returned; the block has no lock,
// since one request is written, answered and read within one SendMessage.
//
// It is a POSIX shared memory object private to the user (mode 0600, checked
// to be the user's own when it is opened), one per user and runtime folder:
// the name is derived from "QuintarSharedObject", the user id and the
// runtime folder (see runtimedir.h), so that separate runtime folders (tests)
// never share a block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <QByteArray>
#include <QString>

namespace qipc {

// The block's layout, byte for byte; every program of the suite reads it.
#pragma pack(push, 1)
struct SharedRequestBlock {
  char customerNumber[7];  // 0: six characters and a NUL (SRQ_GETCUSTOMER)
  char text[49];           // 7: request text, NUL-terminated within 49 bytes
  char unused1[4];         // 56
  std::int32_t row;        // 60: row found by SRQ_FINDITEM
  std::uint8_t flag;       // 64: move request in, yes/no answer out
  char unused2[3];         // 65: pads to 68
};
#pragma pack(pop)

static_assert(sizeof(SharedRequestBlock) == 68);
static_assert(offsetof(SharedRequestBlock, customerNumber) == 0);
static_assert(offsetof(SharedRequestBlock, text) == 7);
static_assert(offsetof(SharedRequestBlock, unused1) == 56);
static_assert(offsetof(SharedRequestBlock, row) == 60);
static_assert(offsetof(SharedRequestBlock, flag) == 64);
static_assert(offsetof(SharedRequestBlock, unused2) == 65);

constexpr std::size_t kCustomerFieldChars = 6;  // then the NUL at offset 6
constexpr std::size_t kTextFieldBytes = 49;     // including the NUL

// Copies at most 48 bytes of text into the text field and ends it with a NUL
// (the rest of the field is zeroed).
void SetRequestText(SharedRequestBlock& block, const char* text);
// Copies at most 6 characters into the customer field and sets byte 6 to NUL.
void SetCustomerNumber(SharedRequestBlock& block, const char* customer);
// The text field up to its NUL (never past the field).
QByteArray RequestText(const SharedRequestBlock& block);
QByteArray CustomerNumber(const SharedRequestBlock& block);

// Access to the block. The block is mapped once per process (on the first
// Create or Open) and stays mapped until the process ends; the objects are
// cheap handles to that mapping, taken for one request as the askers do.
class SharedBlock {
 public:
  SharedBlock() = default;

  // Creates the block (zero-filled) or opens the existing one: what a
  // program does once at start and keeps for its whole run.
  static SharedBlock Create();
  // Opens the existing block only: what an asker or an answering program
  // does for one request. Not valid when no program ever created it, or when
  // the object found is not the user's own or not 68 bytes.
  static SharedBlock Open();

  bool IsValid() const { return m_block != nullptr; }
  explicit operator bool() const { return IsValid(); }
  SharedRequestBlock* get() const { return m_block; }
  SharedRequestBlock* operator->() const { return m_block; }
  SharedRequestBlock& operator*() const { return *m_block; }

  // The shared memory name for the current runtime folder ("/QuintarSharedObject-...").
  static QString Name();
  // Removes the name (mappings still open stay usable); for tests that clean
  // up after themselves. A later Open of this process fails until a Create.
  static bool Unlink();

 private:
  explicit SharedBlock(SharedRequestBlock* block) : m_block(block) {}
  SharedRequestBlock* m_block = nullptr;
};

}  // namespace qipc
