#include "platform/pc/dos_system_drive.h"

#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_names.h"

namespace talmor::pc {

const std::vector<SystemFile>& SystemFiles() {
  // A few bytes each: the programs themselves are built into the kernel (INT 20h: end).
  static const std::vector<SystemFile> files = {
      {ShortText::FromBytes(kInterpreterName), std::string_view("\xCD\x20", 2)},
      {ShortText::FromBytes(kSubstProgramName), std::string_view("MZ\0\0\xCD\x20", 6)},
  };
  return files;
}

const SystemFile* FindSystemFile(const ShortText& name) {
  const ShortText upper = DosUpper(name);
  for (const SystemFile& file : SystemFiles())
    if (file.name == upper) return &file;
  return nullptr;
}

}  // namespace talmor::pc
