// LZW compression of whole files into the stream the host also writes: the
// host's update files and the backup copies of the databases.
//
// The stream has no header, length or checksum: it is a sequence of codes
// in a bit file (bitfile.h), from 9 bits wide up to 15. Codes 0 to 255 are
// bytes, 256 ends the data (padding bits follow), 257 makes every following
// code one bit wider, 258 empties the dictionary (the next code is 9 bits
// wide again), and 259 up to 32767 are the dictionary's strings in the
// order they were defined. The compressor widens when the next free code
// reaches 512, 1024, ... 16384, and resets when it reaches 32768 (only the
// reset is written then).
//
// Each call keeps its own dictionary, so calls do not share state.
#pragma once

#include <cstdio>

#include "bitfile.h"

// How a compression or an expansion ended.
enum class LzwStatus {
  kOk = 0,
  kOutputBit,       // a byte of the bit file could not be written
  kCloseBitFile,    // the last partial byte could not be written on close
  kInputBit,        // the compressed stream ended (or could not be read) before its end code
  kAllocate,        // no memory for the dictionary
  kBadCode,         // a code that no string has yet, or a byte expected and another code found
  kBadWidth,        // a widen code past 15 bits
  kDictionaryFull,  // a string defined past code 32767, where a reset was due
  kReadInput,       // the file to compress could not be read
  kWriteOutput,     // the expanded bytes could not be written
};

// "Fatal error: " and the condition; empty for kOk.
const char* LzwStatusText(LzwStatus status);

// Compresses `input` from its current position to its end into `output`
// (a bit file for writing), ending with the end code, and flushes the whole
// bytes to the file; the caller closes both (CloseBitFile writes the last
// partial byte). On failure the output is incomplete and must not be used.
LzwStatus LzwCompress(std::FILE* input, BitFile& output);

// Expands `input` (a bit file for reading) up to its end code, appending the
// bytes at `output`'s current position, and flushes `output`; the caller
// closes both. A corrupt or cut stream answers its failure, after which the
// output is incomplete and must not be used.
LzwStatus LzwExpand(BitFile& input, std::FILE* output);
