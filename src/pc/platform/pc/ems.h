// The expanded memory manager (LIM EMS, interrupt 67h): pages of 16 KB owned by handles, seen
// through a frame of four physical pages at kEmsFrameSegment. Mapping makes a physical page a
// window onto the logical page's own bytes: nothing is copied, so a page mapped twice is one
// page seen twice, and no later map can lose a write.
#pragma once

#include <cstdint>

#include "platform/pc/memory.h"
#include "platform/pc/registers.h"

namespace talmor::pc {

inline constexpr std::uint32_t kEmsPageBytes = kFrameWindowBytes;
inline constexpr int kEmsPhysicalPages = kFrameWindows;
// Device header at kEmsDriverSegment:0000; its name field is where programs look for the
// manager (offset 0Ah of the interrupt 67h vector's segment).
inline constexpr std::uint16_t kEmsDeviceNameOffset = 0x000A;
inline constexpr std::uint16_t kEmsHandlerOffset = 0x0012;
// Logical page number that unmaps a physical page (function 44h): it then reads 00 bytes.
inline constexpr std::uint16_t kEmsUnmapPage = 0xFFFF;

// Status codes returned in AH.
inline constexpr std::uint8_t kEmsOk = 0x00;
inline constexpr std::uint8_t kEmsSoftwareFault = 0x80;
inline constexpr std::uint8_t kEmsInvalidHandle = 0x83;
inline constexpr std::uint8_t kEmsUnknownFunction = 0x84;
inline constexpr std::uint8_t kEmsNoMoreHandles = 0x85;
inline constexpr std::uint8_t kEmsNotEnoughPages = 0x88;
inline constexpr std::uint8_t kEmsZeroPages = 0x89;
inline constexpr std::uint8_t kEmsInvalidLogicalPage = 0x8A;
inline constexpr std::uint8_t kEmsInvalidPhysicalPage = 0x8B;

// Functions (AH): 40h status; 41h frame segment (BX); 42h free pages (BX) and total pages
// (DX); 43h allocate BX pages (handle in DX); 44h map logical page BX of handle DX into
// physical page AL; 45h release handle DX; 46h version (AL = 40h). Without a manager the
// registers come back unchanged, as from the BIOS's default handler.
void EmsInterrupt(Registers& registers);

}  // namespace talmor::pc
