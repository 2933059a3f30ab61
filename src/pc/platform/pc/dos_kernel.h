// The DOS kernel of the emulated PC: drives mapped to host directories, file handles, text files,
// directory searches, the long-name services, the environment and program execution. Each
// service has its own header (dos_*.h); this one holds what they share: the error codes and the
// register-level entry point of interrupt 21h.
//
// Every service answers with a 16-bit DOS error code, 0 for success, as DOS itself does.
#pragma once

#include <cstdint>

#include "platform/pc/registers.h"

namespace talmor::pc {

using DosError = std::uint16_t;

// The DOS error codes the kernel gives.
inline constexpr DosError kDosOk = 0;
inline constexpr DosError kDosInvalidFunction = 1;
inline constexpr DosError kDosFileNotFound = 2;
inline constexpr DosError kDosPathNotFound = 3;
inline constexpr DosError kDosTooManyOpenFiles = 4;
inline constexpr DosError kDosAccessDenied = 5;
inline constexpr DosError kDosInvalidHandle = 6;
inline constexpr DosError kDosInvalidData = 0x0D;
inline constexpr DosError kDosInvalidDrive = 0x0F;
inline constexpr DosError kDosCurrentDirectory = 0x10;  // removing the current directory
inline constexpr DosError kDosNotSameDevice = 0x11;
inline constexpr DosError kDosNoMoreFiles = 0x12;
// 13h..1Fh: a critical error (write-protected, not ready ...) that the handler failed.
inline constexpr DosError kDosWriteProtected = 0x13;
inline constexpr DosError kDosNotReady = 0x15;
inline constexpr DosError kDosGeneralFailure = 0x1F;
inline constexpr DosError kDosSeekError = 0x19;

// The version DOS reports through function 30h.
inline constexpr std::uint8_t kDosVersionMajor = 5;
inline constexpr std::uint8_t kDosVersionMinor = 0;

// 3306h: the true version, from the configuration (5.00 on plain DOS 5, 5.50 in the DOS box of
// the NT family).
void DosGetTrueVersion(std::uint8_t& major, std::uint8_t& minor);

// Interrupt 21h. The registers hold the function and its arguments as DOS takes them; strings
// and buffers live in the emulated address space. Failures set the carry and AX to the error
// code; functions the kernel does not offer answer AX=0001h (AX=7100h in the long-name group)
// with the carry set.
void DosInterrupt(Registers& registers);

}  // namespace talmor::pc
