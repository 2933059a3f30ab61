/*
 * Builds each recording line as text and sends it through one stdio stream, which Create opens,
 * Output appends to and Close ends. Results of single writes are ignored, since the stream's error
 * flag holds a failure until Close reads it. Terminal bytes and the terminal type pass through
 * JsonString, so quotes and line ends in them cannot break a line.
 */
#include "platform/frontends/terminal/cast_writer.h"

#include <cerrno>
#include <cstring>

#include "base/cp437.h"

namespace talmor::terminal {

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  std::size_t at = 0;
  while (at < bytes.size()) {
    const cp437::Utf8Sequence s = cp437::ReadUtf8(bytes.substr(at));
    const char32_t c = s.valid ? s.character : static_cast<unsigned char>(bytes[at]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || !s.valid) {
      // Holds the six characters and the zero: c is at most FFh here, so four digits are enough.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      out.append(bytes.substr(at, s.length));
    }
    at += s.length;
  }
  return out + "\"";
}

std::unique_ptr<CastWriter> CastWriter::Create(const std::string& path, const std::string& term,
                                               std::optional<std::int64_t> timestamp,
                                               std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write the recording '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  std::string header = "{\"version\": 2, \"width\": 80, \"height\": 25";
  if (timestamp) header += ", \"timestamp\": " + std::to_string(*timestamp);
  header += ", \"env\": {\"TERM\": " + JsonString(term) + "}}\n";
  (void)std::fputs(header.c_str(), file);  // a failure shows in ferror at Close
  // The constructor is private, out of reach of std::make_unique.
  return std::unique_ptr<CastWriter>(new CastWriter(file, path));
}

CastWriter::~CastWriter() {
  // Still open only if Close was not called; a failure here goes unreported.
  if (file_ != nullptr) (void)std::fclose(file_);
}

void CastWriter::Output(std::uint64_t ms, std::string_view bytes) {
  if (bytes.empty() || file_ == nullptr) return;
  // Adding 1000 and cutting the first digit keeps the zeros: 12045 ms gives 1045, then "045", so
  // 12.045.
  const std::string line = "[" + std::to_string(ms / 1000) + "." +
                           std::to_string(ms % 1000 + 1000).substr(1) + ", \"o\", " +
                           JsonString(bytes) + "]\n";
  (void)std::fwrite(line.data(), 1, line.size(), file_);
}

bool CastWriter::Close(std::string& error) {
  if (file_ == nullptr) return true;
  // Read before fclose, which ends the stream; fclose also flushes, so its own result can reveal a
  // late write failure.
  const bool failed = std::ferror(file_) != 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed || !closed) {
    error = "cannot write the recording '" + path_ + "': it is incomplete";
    return false;
  }
  return true;
}

}  // namespace talmor::terminal
