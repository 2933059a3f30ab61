#include "platform/pc/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/pc/dos_devices.h"
#include "platform/pc/dos_directory.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/dos_paths.h"
#include "platform/pc/dos_system_drive.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_state.h"

namespace talmor::pc {

namespace {

using Handle = DosFileHandle;

// The read-ahead of a host file: bytes from `start` as the last host read found them. Reads the
// buffer holds cost no host call; a write through any handle drops every buffer.
constexpr std::uint32_t kReadAheadBytes = 16 * 1024;

std::array<Handle, kDosHandleCount>& Handles() {
  return Machine().files.handles;
}

// pread until `count` bytes or the end of the file; false on a host error.
bool HostRead(int fd, std::uint8_t* to, std::uint32_t count, std::uint32_t at,
              std::uint32_t& got_total) {
  got_total = 0;
  while (got_total < count) {
    ++Machine().files.host_reads;
    const ssize_t got = pread(fd, to + got_total, count - got_total, at + got_total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    got_total += static_cast<std::uint32_t>(got);
  }
  return true;
}

// Refills the read-ahead so that it holds `at` (when the file has a byte there) and, when the
// reads move backwards, the bytes before it too. False on a host error.
bool FillReadAhead(Handle& handle, std::uint32_t at, std::uint32_t wanted) {
  ReadAhead& ahead = handle.read_ahead;
  std::uint32_t start = at;
  // A read that ends where the last fill began walks backwards: buffer what comes before it.
  const std::uint64_t end = std::uint64_t{at} + wanted;
  if (at < ahead.last_start && end >= ahead.last_start)
    start = end > kReadAheadBytes ? static_cast<std::uint32_t>(end - kReadAheadBytes) : 0;
  if (ahead.bytes.size() < kReadAheadBytes) ahead.bytes.resize(kReadAheadBytes);
  // One host read: a short one is taken as it is (the next read past it asks again).
  ssize_t got = 0;
  do {
    ++Machine().files.host_reads;
    got = pread(handle.fd, ahead.bytes.data(), kReadAheadBytes, start);
  } while (got < 0 && errno == EINTR);
  ahead.count = got > 0 ? static_cast<std::uint32_t>(got) : 0;
  ahead.start = start;
  ahead.last_start = start;
  return got >= 0;
}

// Drops what every handle buffered: the file a write changed may be open on other handles.
void DropReadAheads() {
  for (Handle& handle : Handles()) handle.read_ahead.count = 0;
}

DosError HostError(int error) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    default:
      return kDosAccessDenied;
  }
}

int FreeHandle() {
  for (int i = kFirstFileHandle; i < kDosHandleCount; ++i)
    if (!Handles()[static_cast<std::size_t>(i)].open) return i;
  return -1;
}

Handle* OpenHandle(std::uint16_t handle) {
  if (handle >= kDosHandleCount || !Handles()[handle].open) return nullptr;
  return &Handles()[handle];
}

bool OnFullDrive(const ResolvedPath& resolved) {
  const std::string& full = Config().full_drives;
  return full.find(resolved.true_drive) != std::string::npos ||
         full.find(static_cast<char>(resolved.true_drive - 'A' + 'a')) != std::string::npos;
}

DosError Install(int fd, std::uint8_t access, bool writable, const SystemFile* system_file,
                 bool disk_full, std::uint16_t& handle, DosDevice device = DosDevice::kNone) {
  const int slot = FreeHandle();
  if (slot < 0) {
    if (fd >= 0) close(fd);
    return kDosTooManyOpenFiles;
  }
  Handles()[static_cast<std::size_t>(slot)] =
      Handle{true, fd, access, 0, writable, system_file, disk_full, device, ReadAhead()};
  handle = static_cast<std::uint16_t>(slot);
  return kDosOk;
}

// Open and create of a device name give the device, never a host file. Its directory must exist:
// "DIR\NUL" is how DOS programs ask whether a directory is there. False for a file name.
bool OpenDevice(const ShortText& path, std::uint8_t access, DosError& error,
                std::uint16_t& handle) {
  const DosDevice device = DeviceOfPath(path);
  if (device == DosDevice::kNone) return false;
  ResolvedPath resolved;
  error = ResolveDosPath(WithoutDeviceColon(path), NameForm::kShort, false, resolved);
  if (error != kDosOk) return true;
  error = resolved.parent_exists ? Install(-1, access, true, nullptr, false, handle, device)
                                 : kDosPathNotFound;
  return true;
}

// The common checks of open and create: the path names something a file may be.
DosError CheckFilePath(const ResolvedPath& resolved) {
  if (resolved.forbidden) return kDosAccessDenied;
  if (!resolved.parent_exists) return kDosPathNotFound;
  if (resolved.IsRoot() || (resolved.exists && resolved.directory)) return kDosAccessDenied;
  return kDosOk;
}

}  // namespace

DosError DosOpenFile(const ShortText& path, std::uint8_t mode, std::uint16_t& handle) {
  const std::uint8_t access = mode & 0x07;
  if (access > kOpenReadWrite) return kDosAccessDenied;
  if (DosError error = kDosOk; OpenDevice(path, access, error, handle)) return error;
  ResolvedPath resolved;
  if (const DosError error = ResolveDosPath(path, NameForm::kShort, false, resolved)) return error;
  if (const DosError error = CheckFilePath(resolved)) return error;
  if (!resolved.exists) return kDosFileNotFound;
  if (resolved.system_drive) {
    if (access == kOpenWrite) return kDosAccessDenied;
    return Install(-1, access, false, FindSystemFile(resolved.short_names.back()), false, handle);
  }
  // See the permissions in dos_drives.h: read-only refuses every access but 0; a file the host
  // does not let us write opens for reading with access 0 or 2.
  if (access != kOpenRead && HostPathReadOnly(resolved.host_path)) return kDosAccessDenied;
  bool writable =
      access != kOpenRead && !resolved.write_protected && !HostRefusesWriting(resolved.host_path);
  if (access == kOpenWrite && !writable) return kDosAccessDenied;
  if (FreeHandle() < 0) return kDosTooManyOpenFiles;
  const int flags = !writable ? O_RDONLY : access == kOpenWrite ? O_WRONLY : O_RDWR;
  int fd = open(resolved.host_path.c_str(), flags | O_CLOEXEC);
  if (fd < 0 && access == kOpenReadWrite &&
      (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
    writable = false;  // the host refused writing after all (a read-only mount ...)
    fd = open(resolved.host_path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return HostError(errno);
  return Install(fd, access, writable, nullptr, OnFullDrive(resolved), handle);
}

DosError DosCreateFile(const ShortText& path, std::uint16_t /*attributes*/, std::uint16_t& handle) {
  if (DosError error = kDosOk; OpenDevice(path, kOpenReadWrite, error, handle)) return error;
  ResolvedPath resolved;
  if (const DosError error = ResolveDosPath(path, NameForm::kShort, false, resolved))
    return HasWildcards(path) ? kDosPathNotFound : error;
  if (const DosError error = CheckFilePath(resolved)) return error;
  if (resolved.system_drive || resolved.write_protected) return kDosAccessDenied;
  if (resolved.exists &&
      (HostPathReadOnly(resolved.host_path) || HostRefusesWriting(resolved.host_path)))
    return kDosAccessDenied;
  if (FreeHandle() < 0) return kDosTooManyOpenFiles;
  const int fd = open(resolved.host_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return HostError(errno);
  if (!resolved.exists) HostEntryChanged(resolved.host_path);
  DropReadAheads();  // the file emptied may be open on other handles
  return Install(fd, kOpenReadWrite, true, nullptr, OnFullDrive(resolved), handle);
}

DosError DosCloseFile(std::uint16_t handle) {
  Handle* open_handle = OpenHandle(handle);
  if (open_handle == nullptr) return kDosInvalidHandle;
  if (open_handle->fd >= 0) close(open_handle->fd);
  *open_handle = Handle();
  return kDosOk;
}

std::uint16_t LargeReadBytes() {
  return 60 * 1024;
}

DosError DosReadFile(std::uint16_t handle, void* buffer, std::uint16_t count, std::uint16_t& done) {
  done = 0;
  Handle* open_handle = OpenHandle(handle);
  if (open_handle == nullptr) return kDosInvalidHandle;
  if (open_handle->access == kOpenWrite) return kDosAccessDenied;
  if (const SystemFile* file = open_handle->system_file) {
    const std::size_t size = file->content.size();
    const std::size_t at = std::min<std::size_t>(open_handle->position, size);
    done = static_cast<std::uint16_t>(std::min<std::size_t>(count, size - at));
    file->content.copy(static_cast<char*>(buffer), done, at);
    open_handle->position += done;
    return kDosOk;
  }
  if (open_handle->device == DosDevice::kConsole) {
    done = ReadConsoleDevice(static_cast<std::uint8_t*>(buffer), count);
    return kDosOk;
  }
  if (open_handle->device == DosDevice::kNotReady) return kDosNotReady;
  if (open_handle->fd < 0 || count == 0) return kDosOk;  // NUL and the standard devices
  auto* const to = static_cast<std::uint8_t*>(buffer);
  ReadAhead& ahead = open_handle->read_ahead;
  std::uint32_t total = 0;
  // A read as large as the buffer goes straight to the host.
  if (count >= kReadAheadBytes) {
    if (!HostRead(open_handle->fd, to, count, open_handle->position, total))
      return kDosAccessDenied;
  }
  while (total < count && count < kReadAheadBytes) {
    const std::uint32_t at = open_handle->position + total;
    const std::uint32_t buffered_end = ahead.start + ahead.count;
    if (ahead.count == 0 || at < ahead.start || at >= buffered_end) {
      // Past the buffered end of the file the host is asked again: the file may have grown.
      if (!FillReadAhead(*open_handle, at, count - total)) return kDosAccessDenied;
      if (at < ahead.start || at >= ahead.start + ahead.count) break;  // the end
      continue;
    }
    const std::uint32_t n = std::min<std::uint32_t>(count - total, buffered_end - at);
    std::memcpy(to + total, ahead.bytes.data() + (at - ahead.start), n);
    total += n;
  }
  open_handle->position += total;
  done = static_cast<std::uint16_t>(total);
  return kDosOk;
}

DosError DosWriteFile(std::uint16_t handle, const void* data, std::uint16_t count,
                      std::uint16_t& done) {
  done = 0;
  Handle* open_handle = OpenHandle(handle);
  if (open_handle == nullptr) return kDosInvalidHandle;
  if (open_handle->access == kOpenRead || !open_handle->writable) return kDosAccessDenied;
  if (open_handle->device == DosDevice::kNotReady) return kDosNotReady;
  if (open_handle->fd < 0) {
    // Standard output and error are the console; NUL and the standard auxiliary and printer
    // devices take all.
    if (handle == 1 || handle == 2 || open_handle->device == DosDevice::kConsole)
      WriteConsoleDevice(static_cast<const std::uint8_t*>(data), count);
    done = count;
    return kDosOk;
  }
  DropReadAheads();
  if (count == 0) {
    if (ftruncate(open_handle->fd, open_handle->position) != 0) return kDosAccessDenied;
    return kDosOk;
  }
  std::uint16_t total = 0;
  while (total < count && !open_handle->disk_full) {
    const ssize_t put = pwrite(open_handle->fd, static_cast<const std::uint8_t*>(data) + total,
                               count - total, open_handle->position + total);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;  // a full disk: DOS reports the bytes written
    total = static_cast<std::uint16_t>(total + put);
  }
  open_handle->position += total;
  done = total;
  return kDosOk;
}

DosError DosSeekFile(std::uint16_t handle, std::int32_t offset, std::uint8_t origin,
                     std::uint32_t& position) {
  Handle* open_handle = OpenHandle(handle);
  if (open_handle == nullptr) return kDosInvalidHandle;
  if (origin > 2) return kDosInvalidFunction;
  std::int64_t base = 0;
  if (origin == 1) base = open_handle->position;
  if (origin == 2 && open_handle->system_file != nullptr)
    base = static_cast<std::int64_t>(open_handle->system_file->content.size());
  if (origin == 2 && open_handle->fd >= 0) {
    struct stat st {};
    if (fstat(open_handle->fd, &st) != 0) return kDosAccessDenied;
    base = st.st_size;
  }
  const std::int64_t target = base + offset;
  if (target < 0 || target > 0xFFFFFFFFLL) return kDosSeekError;
  open_handle->position = static_cast<std::uint32_t>(target);
  position = open_handle->position;
  // A seek outside the buffer drops it: the bytes there are read afresh.
  ReadAhead& ahead = open_handle->read_ahead;
  if (target < ahead.start || target > ahead.start + static_cast<std::int64_t>(ahead.count))
    ahead.count = 0;
  return kDosOk;
}

bool DosHandleWritable(std::uint16_t handle) {
  const Handle* open_handle = OpenHandle(handle);
  return open_handle != nullptr && open_handle->access != kOpenRead && open_handle->writable;
}

bool DosHandleIsDevice(std::uint16_t handle) {
  const Handle* open_handle = OpenHandle(handle);
  return open_handle != nullptr && open_handle->fd < 0 && open_handle->system_file == nullptr;
}

int DosOpenFileCount() {
  int count = 0;
  for (int i = kFirstFileHandle; i < kDosHandleCount; ++i)
    if (Handles()[static_cast<std::size_t>(i)].open) ++count;
  return count;
}

FileHandlesState::FileHandlesState() {
  for (std::uint16_t device = 0; device < kFirstFileHandle; ++device) handles[device].open = true;
}

FileHandlesState::FileHandlesState(FileHandlesState&& other) noexcept
    : handles(std::move(other.handles)), host_reads(other.host_reads) {
  other.handles = {};
}

FileHandlesState& FileHandlesState::operator=(FileHandlesState&& other) noexcept {
  if (this != &other) {
    CloseAll();
    handles = std::move(other.handles);
    host_reads = other.host_reads;
    other.handles = {};
  }
  return *this;
}

FileHandlesState::~FileHandlesState() {
  CloseAll();
}

void FileHandlesState::CloseAll() noexcept {
  for (DosFileHandle& handle : handles)
    if (handle.open && handle.fd >= 0) close(handle.fd);
  handles = {};
}

std::uint64_t DosHostReadCount() {
  return Machine().files.host_reads;
}

}  // namespace talmor::pc
