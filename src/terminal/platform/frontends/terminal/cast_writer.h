// Session recordings in asciinema's format (version 2): a header line, then each write to the
// terminal as [seconds, "o", "bytes"], so that a player shows the session as it happened.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace talmor::terminal {

class CastWriter {
 public:
  // Creates the file and writes the header: a terminal of 80 x 25 cells of type `term`, started
  // at `timestamp` (seconds since 1970; none for a recording that must come out the same each
  // time). Null, with `error` saying why, when the file cannot be written.
  static std::unique_ptr<CastWriter> Create(const std::string& path, const std::string& term,
                                            std::optional<std::int64_t> timestamp,
                                            std::string& error);
  ~CastWriter();
  CastWriter(const CastWriter&) = delete;
  CastWriter& operator=(const CastWriter&) = delete;

  // What was written to the terminal `ms` milliseconds after the start (nothing when empty).
  void Output(std::uint64_t ms, std::string_view bytes);

  // Closes the file: false when any write failed, with `error` saying so.
  bool Close(std::string& error);

 private:
  CastWriter(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  std::FILE* file_;
  std::string path_;
};

// The bytes as a JSON string, quotes included: UTF-8 as it stands, control characters, quotes
// and backslashes escaped, and each byte that starts no UTF-8 character as the character of that
// number.
std::string JsonString(std::string_view bytes);

}  // namespace talmor::terminal
