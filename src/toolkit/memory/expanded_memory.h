// EMS through interrupt 67h, and the work buffers that live as long as the toolkit: placed in the
// page frame if enough EMS pages are free, else allocated on the heap.
//
// EMS layout: logical pages 0..3 sit in physical pages 0..3. List6Table is at frame offset 0,
// List7Table at 32768. ScreenSaveBuffer (offset 4100) overlaps List6Table's physical page, so
// code that uses it swaps logical page 6 in with EmsMapFirst(6), leaves List6Table alone, and
// swaps page 0 back with EmsMapFirst(0) when done.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "platform/pc/memory.h"

namespace talmor {

// True at start-up (expanded memory wanted), then whether the work buffers are in it.
inline bool EmsInUse = true;
TALMOR_RESET_EACH_RUN(EmsInUse);
// Ask for 23 pages rather than 7; cleared when only 7 can be had.
inline bool LargeEmsRequest = true;
TALMOR_RESET_EACH_RUN(LargeEmsRequest);
inline std::uint16_t EmsHandle = 0;
TALMOR_RESET_EACH_RUN(EmsHandle);
inline std::uint16_t EmsFrameSegment = 0;
TALMOR_RESET_EACH_RUN(EmsFrameSegment);

inline constexpr std::uint32_t kListTableBytes = 32008;
inline constexpr std::uint32_t kScreenSaveBytes = 4000;
inline constexpr std::uint32_t kMenuBlockBytes = 1848;
inline constexpr std::uint16_t kList7TableFrameOffset = 32768;
inline constexpr std::uint16_t kScreenSaveFrameOffset = 4100;
inline constexpr std::uint16_t kLargeEmsPages = 23;
inline constexpr std::uint16_t kSmallEmsPages = 7;
// Release attempts before the program gives up with "erreur EMS n°".
inline constexpr int kEmsReleaseAttempts = 200;

// The work buffers, placed by StartWorkBuffers.
inline pc::FarPtr List6Table{};
TALMOR_RESET_EACH_RUN(List6Table);
inline pc::FarPtr List7Table{};
TALMOR_RESET_EACH_RUN(List7Table);
inline pc::FarPtr ScreenSaveBuffer{};
TALMOR_RESET_EACH_RUN(ScreenSaveBuffer);

// The manager's functions; each returns its status (0 success).
bool EmsDetect();  // device name "EMMXXXX0" and status 0; false also sets EmsInUse false
std::uint8_t EmsPageFrame(std::uint16_t& segment);
std::uint8_t EmsPageCounts(std::uint16_t& total, std::uint16_t& free);
std::uint8_t EmsAllocate(std::uint16_t pages, std::uint16_t& handle);
std::uint8_t EmsMapPage(std::uint16_t handle, std::uint16_t logical_page,
                        std::uint8_t physical_page);
std::uint8_t EmsFree(std::uint16_t handle);
// p := EmsFrameSegment:(physical_page * 16384), EmsFrameSegment being read from the manager first.
std::uint8_t EmsPagePointer(std::uint16_t physical_page, pc::FarPtr& p);
// Maps a logical page of EmsHandle into physical page 0.
std::uint8_t EmsMapFirst(std::uint16_t logical_page);

// Places List6Table, List7Table and ScreenSaveBuffer (expanded memory or heap) and allocates Menu
// on the heap.
void StartWorkBuffers();
// Frees the pages when EmsInUse (and StartWorkBuffers took them); when 200 attempts fail, writes
// "erreur EMS n°" and the status to the standard output and ends the program with exit code 1.
void ReleaseEms();

}  // namespace talmor
