#pragma once
// DOS error codes as the programs see them. Every failing call in this library
// sets the calling thread's last error; successful calls leave it alone.
#include <cstdint>

namespace plat::dos {

enum class DosError : std::uint16_t {
  None = 0,
  InvalidFunction = 1,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  InsufficientMemory = 8,
  InvalidDrive = 15,
  CurrentDirectory = 16,  // attempt to remove the current directory
  NotSameDevice = 17,
  NoMoreFiles = 18,
  WriteFault = 29,
  ReadFault = 30,
  FileExists = 80,
  DiskFull = 112,
};

DosError lastError();
void setLastError(DosError);

}  // namespace plat::dos
