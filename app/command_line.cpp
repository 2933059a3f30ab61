#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/frontends/headless/quoted_input.h"

namespace talmor {

const char* const kUsage =
    "usage: talmor [options]\n"
    "  --headless            run without a terminal, driven by a script\n"
    "  --script FILE         the script to run (with --headless)\n"
    "  --keys \"ITEMS\"        the script given inline, such as \"Down Enter\" (with --headless)\n"
    "  --dump text|attr|both what each screen dump prints (with --headless; default text)\n"
    "  --bells               after the dumps, a line \"bells: N\" with the beeps heard (with\n"
    "                        --headless)\n"
    "  --no-mouse            no mouse driver\n"
    "  --mono                a monochrome adapter (Hercules)\n"
    "  --ems-pages N         pages of expanded memory (0: no manager)\n"
    "  --drive L=DIR         DOS drive L is the host directory DIR, confined to it (once for\n"
    "                        each letter)\n"
    "  --clock YYYY-MM-DDTHH:MM:SS   where the clock starts\n"
    "  --help                this text\n"
    "Each option is given at most once.\n";

namespace {

using headless::QuotedInput;

std::string QuotedPath(const std::string& path) {
  return QuotedInput(path, headless::kQuotedPathCharacters);
}

bool ParseInt(const std::string& s, int low, int high, int& out) {
  if (s.empty() || s.size() > 9) return false;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::optional<pc::DateTime> ParseClock(const std::string& s) {
  // YYYY-MM-DDTHH:MM:SS, every field its exact width.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  pc::DateTime t;
  if (!ParseInt(s.substr(0, 4), 1980, 2099, t.year) || !ParseInt(s.substr(5, 2), 1, 12, t.month) ||
      !ParseInt(s.substr(8, 2), 1, 31, t.day) || !ParseInt(s.substr(11, 2), 0, 23, t.hour) ||
      !ParseInt(s.substr(14, 2), 0, 59, t.minute) || !ParseInt(s.substr(17, 2), 0, 59, t.second))
    return std::nullopt;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int days_in_month = kDays[t.month - 1] + (t.month == 2 && IsLeapYear(t.year) ? 1 : 0);
  if (t.day > days_in_month) return std::nullopt;
  return t;
}

bool ParseDrive(const std::string& s, pc::MachineConfig& machine, std::string& error) {
  if (s.size() < 3 || s[1] != '=' || !std::isalpha(static_cast<unsigned char>(s[0]))) {
    error = "--drive needs LETTER=DIRECTORY, such as C=/tmp/work, not " + QuotedInput(s);
    return false;
  }
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  const std::string drive_name = "--drive " + std::string(1, letter);
  for (const pc::DriveConfig& d : machine.drives) {
    if (d.letter == letter) {
      error = drive_name + " is given twice";
      return false;
    }
  }
  const std::string directory = s.substr(2);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(directory, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    error = drive_name + ": " + QuotedPath(directory) + " is not found";
    return false;
  }
  if (ec) {
    error = drive_name + ": " + QuotedPath(directory) + " cannot be read: " + ec.message();
    return false;
  }
  if (status.type() != std::filesystem::file_type::directory) {
    error = drive_name + ": " + QuotedPath(directory) + " is not a directory";
    return false;
  }
  pc::DriveConfig drive;
  drive.letter = letter;
  drive.host_directory = std::filesystem::absolute(directory, ec).lexically_normal().string();
  drive.confined = true;
  machine.drives.push_back(drive);
  return true;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error) {
  CommandLine cl;
  bool dump_given = false;
  // Every option but --drive (once for each letter) is given at most once: a second value would
  // otherwise replace the first unnoticed.
  std::set<std::string> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> inline_value;
    if (const std::size_t eq = option.find('=');
        option.starts_with("--") && eq != std::string::npos) {
      inline_value = option.substr(eq + 1);
      option.resize(eq);
    }
    // The option's value: after '=' or the next argument.
    const auto value = [&]() -> std::optional<std::string> {
      if (inline_value) return inline_value;
      if (i + 1 < arguments.size()) return arguments[++i];
      error = option + " needs a value";
      return std::nullopt;
    };
    const auto flag = [&]() {
      if (!inline_value) return true;
      error = option + " takes no value";
      return false;
    };
    const std::string canonical = option == "-h" ? "--help" : option;
    static const std::set<std::string> kOnce = {
        "--help", "--headless", "--no-mouse",  "--mono",  "--script",
        "--keys", "--dump",     "--ems-pages", "--clock", "--bells"};
    if (kOnce.contains(canonical) && !given.insert(canonical).second) {
      error = canonical + " is given twice";
      return std::nullopt;
    }

    if (option == "--help" || option == "-h") {
      if (!flag()) return std::nullopt;
      cl.help = true;
    } else if (option == "--headless") {
      if (!flag()) return std::nullopt;
      cl.headless = true;
    } else if (option == "--bells") {
      if (!flag()) return std::nullopt;
      cl.bells = true;
    } else if (option == "--no-mouse") {
      if (!flag()) return std::nullopt;
      cl.machine.mouse_present = false;
    } else if (option == "--mono") {
      if (!flag()) return std::nullopt;
      cl.machine.adapter = pc::kAdapterHercules;
    } else if (option == "--script" || option == "--keys") {
      const std::optional<std::string> v = value();
      if (!v) return std::nullopt;
      if (cl.script_file || cl.keys) {
        error = "give the script once, with --script or --keys";
        return std::nullopt;
      }
      (option == "--script" ? cl.script_file : cl.keys) = *v;
    } else if (option == "--dump") {
      const std::optional<std::string> v = value();
      if (!v) return std::nullopt;
      if (*v == "text") {
        cl.dump = headless::DumpMode::kText;
      } else if (*v == "attr") {
        cl.dump = headless::DumpMode::kAttr;
      } else if (*v == "both") {
        cl.dump = headless::DumpMode::kBoth;
      } else {
        error = "--dump takes text, attr or both, not " + QuotedInput(*v);
        return std::nullopt;
      }
      dump_given = true;
    } else if (option == "--ems-pages") {
      const std::optional<std::string> v = value();
      if (!v) return std::nullopt;
      if (!ParseInt(*v, 0, 2048, cl.machine.ems_pages)) {
        error = "--ems-pages takes a number from 0 to 2048, not " + QuotedInput(*v);
        return std::nullopt;
      }
    } else if (option == "--drive") {
      const std::optional<std::string> v = value();
      if (!v || !ParseDrive(*v, cl.machine, error)) return std::nullopt;
    } else if (option == "--clock") {
      const std::optional<std::string> v = value();
      if (!v) return std::nullopt;
      cl.machine.clock_start = ParseClock(*v);
      if (!cl.machine.clock_start) {
        error = "--clock takes a date and time as YYYY-MM-DDTHH:MM:SS (1980..2099), not " +
                QuotedInput(*v);
        return std::nullopt;
      }
    } else {
      error = "unknown option " + QuotedInput(arguments[i]);
      return std::nullopt;
    }
  }

  if (!cl.headless && (cl.script_file || cl.keys || dump_given || cl.bells)) {
    error = "--script, --keys, --dump and --bells go with --headless";
    return std::nullopt;
  }
  // The current drive is one that exists.
  if (!cl.machine.drives.empty() && std::none_of(cl.machine.drives.begin(), cl.machine.drives.end(),
                                                 [&](const pc::DriveConfig& d) {
                                                   return d.letter == cl.machine.current_drive;
                                                 })) {
    cl.machine.current_drive = cl.machine.drives.front().letter;
  }
  return cl;
}

}  // namespace talmor
