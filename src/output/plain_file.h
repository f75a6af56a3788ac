#pragma once

// Reading a file that must be a plain file: opened without waiting and checked before a byte is
// read, so that neither a pipe nor a device can keep the reader waiting, nor a link to
// /dev/zero read for ever.

#include <cstddef>
#include <string>

struct TPlainFile {
  enum TKind {
    Read,      // all of it
    Unopened,  // Error says why
    NotPlain,  // a folder, a pipe, a device, a socket
    TooLarge,  // more than the bytes allowed
    Cut,       // a read failed with Error: Bytes holds what came before
  } Kind;
  int Error = 0;
  std::string Bytes;
};

// The file at path, if it is a plain file of at most maxBytes.
TPlainFile ReadPlainFile(const std::string& path, std::size_t maxBytes);
