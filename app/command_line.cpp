/*
 * Turns the program's arguments into a CommandLine, or into one error message that the caller
 * prints with the usage. A single table names the accepted options: the usage text is printed from
 * it and the parser checks each argument against it before a chain of branches stores the value.
 * Values that need checking go through small helpers that return a failure, and those for drives
 * and the manual also write the message and fill the machine configuration. Rules that involve
 * several options are tested after the last argument, so the order of the options does not matter
 * to them.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/frontends/headless/quoted_input.h"

namespace talmor {

// TALMOR_VERSION must be a string literal, because it is joined to its neighbours at compile time.
// The line end is part of the text since main.cpp writes it with fputs, which adds none.
const char* const kVersion = "talmor " TALMOR_VERSION "\n";

// The table is built at the first call and lives until the program ends, so the reference stays
// valid. An empty value only shapes the usage text: whether an option takes a value is decided by
// its branch in ParseCommandLine, which calls value() or flag(). A new option needs both a row
// here and a branch there.
const std::vector<OptionInfo>& Options() {
  static const std::vector<OptionInfo> options = {
      {"--manual", "FILE", "page the manual FILE in the viewer instead of running TALMOR"},
      {"--headless", "", "run without a terminal, driven by a script"},
      {"--script", "FILE", "the script to run (with --headless)"},
      {"--keys", "\"ITEMS\"", "the script given inline, such as \"Down Enter\" (with --headless)"},
      {"--dump", "text|attr|both", "what each screen dump prints (with --headless; default text)"},
      {"--bells", "",
       "after the dumps, a line \"bells: N\" with the beeps heard (with --headless)"},
      {"--screenshot", "FILE", "the last screen as a PNG picture (with --headless)"},
      {"--font", "FILE", "the PSF console font of the pictures (default: console-data's VGA font)"},
      {"--phosphor", "green|amber|white", "the colour of a monochrome screen's pictures"},
      {"--record", "FILE", "the session as an asciinema recording (.cast)"},
      {"--no-mouse", "", "no mouse driver"},
      {"--mono", "", "a monochrome adapter (Hercules)"},
      {"--ems-pages", "N", "pages of expanded memory (0: no manager)"},
      {"--drive", "L=DIR",
       "DOS drive L is the host directory DIR, confined to it (once for each letter)"},
      {"--clock", "YYYY-MM-DDTHH:MM:SS", "where the clock starts"},
      {"--help", "", "this text, then exit"},
      {"--version", "", "the version, then exit"},
  };
  return options;
}

std::string Usage() {
  // The help starts after 24 characters, with at least two spaces before it. "  --drive L=DIR" has
  // 15 characters and gets 9 spaces; "  --dump text|attr|both" has 23, and 23 + 2 is over 24, so
  // its help goes to the next line. The same test keeps the subtraction below from wrapping round.
  constexpr std::size_t kHelpColumn = 24;
  std::string usage = "usage: talmor [options]\n";
  for (const OptionInfo& o : Options()) {
    std::string left = std::string("  ") + o.name + (*o.value ? " " : "") + o.value;
    // A long option and its value get a line of their own, the help under it.
    left += left.size() + 2 > kHelpColumn ? "\n" + std::string(kHelpColumn, ' ')
                                          : std::string(kHelpColumn - left.size(), ' ');
    usage += left + o.help + "\n";
  }
  return usage + "Each option is given at most once.\n";
}

namespace {

using headless::QuotedInput;

// Paths are quoted with the same bound that main.cpp uses for script names; other bad values take
// the default of QuotedInput.
std::string QuotedPath(const std::string& path) {
  return QuotedInput(path, headless::kQuotedPathCharacters);
}

// Accepts decimal digits only, so a sign, a space or an empty string fails, while leading zeros
// pass ("007" gives 7). The limits are inclusive, and `out` is written only on success.
bool ParseInt(const std::string& s, int low, int high, int& out) {
  // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot overflow.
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

// The length is tested first, which makes the fixed positions and the substr calls below valid.
std::optional<pc::DateTime> ParseClock(const std::string& s) {
  // YYYY-MM-DDTHH:MM:SS, every field its exact width.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  pc::DateTime t;
  if (!ParseInt(s.substr(0, 4), 1980, 2099, t.year) || !ParseInt(s.substr(5, 2), 1, 12, t.month) ||
      !ParseInt(s.substr(8, 2), 1, 31, t.day) || !ParseInt(s.substr(11, 2), 0, 23, t.hour) ||
      !ParseInt(s.substr(14, 2), 0, 59, t.minute) || !ParseInt(s.substr(17, 2), 0, 59, t.second))
    return std::nullopt;
  // The month is known to be 1 to 12 here, so the index is in range. The day has only been held to
  // 31 so far: 2023-02-29 gets that far and is refused against 28, while 2024-02-29 passes with
  // 29.
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int days_in_month = kDays[t.month - 1] + (t.month == 2 && IsLeapYear(t.year) ? 1 : 0);
  if (t.day > days_in_month) return std::nullopt;
  return t;
}

// Adds one drive to the machine, or leaves it unchanged and sets the error. The shortest form is
// three characters, such as "C=.", and everything after the first '=' is the directory, further
// '=' signs included.
bool ParseDrive(const std::string& s, pc::MachineConfig& machine, std::string& error) {
  if (s.size() < 3 || s[1] != '=' || !std::isalpha(static_cast<unsigned char>(s[0]))) {
    error = "--drive needs LETTER=DIRECTORY, such as C=/tmp/work, not " + QuotedInput(s);
    return false;
  }
  // The letter is stored in upper case, so c=/tmp and C=/var count as the same drive and the
  // second is refused.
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
  // A missing path may set `ec` as well, so it is tested before `ec` to get its own message.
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
  // An absolute path no longer depends on the working directory. The normalisation works on the
  // text alone: /home/a/../b becomes /home/b, and symbolic links are not resolved.
  drive.host_directory = std::filesystem::absolute(directory, ec).lexically_normal().string();
  drive.confined = true;
  machine.drives.push_back(drive);
  return true;
}

// The manual of --manual: an existing file, whose directory the PC's drives must show.
bool SetManual(const std::string& path, CommandLine& cl, std::string& error) {
  if (path.empty()) {
    error = "--manual needs the name of a file";
    return false;
  }
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    error = "--manual: " + QuotedPath(path) + " is not found";
    return false;
  }
  if (ec) {
    error = "--manual: " + QuotedPath(path) + " cannot be read: " + ec.message();
    return false;
  }
  // Only a directory is refused here; other kinds of file, such as a pipe, pass.
  if (status.type() == std::filesystem::file_type::directory) {
    error = "--manual: " + QuotedPath(path) + " is a directory";
    return false;
  }
  // From /home/u, the argument docs/x.txt gives the manual /home/u/docs/x.txt and the document
  // directory /home/u/docs. Both come from the same path, because RunManualReader later has to
  // find the file through the PC's drives.
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
  cl.manual = absolute.string();
  cl.machine.document_host_directory = absolute.parent_path().string();
  return true;
}

}  // namespace

// Stops at the first error. --help and --version do not end the parsing, so a bad option after
// them is still reported and the usage or version is then not printed as a success.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error) {
  CommandLine cl;
  // The default of `dump` is kText, so the field alone cannot tell "--dump text" from no --dump at
  // all. These two flags remember what was given for the checks after the loop.
  bool dump_given = false;
  bool picture_given = false;
  // Every option but --drive (once for each letter) is given at most once: a second value would
  // otherwise replace the first unnoticed.
  std::set<std::string> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> inline_value;
    if (const std::size_t eq = option.find('=');
        option.starts_with("--") && eq != std::string::npos) {
      // Only the first '=' splits: "--drive=C=/tmp" gives the option --drive and the value
      // "C=/tmp". "--dump=" gives an empty value, which is not the same as none. `option` is a
      // copy, so arguments[i] keeps the whole text for messages.
      inline_value = option.substr(eq + 1);
      option.resize(eq);
    }
    // The option's value: after '=' or the next argument.
    const auto value = [&]() -> std::optional<std::string> {
      if (inline_value) return inline_value;
      // The next argument is taken whatever it looks like, so "--keys --mono" makes "--mono" the
      // script. Advancing `i` keeps the loop from reading it again as an option, so each branch
      // calls value() once.
      if (i + 1 < arguments.size()) return arguments[++i];
      error = option + " needs a value";
      return std::nullopt;
    };
    const auto flag = [&]() {
      // Even an empty value is refused: "--mono=" fails like "--mono=1".
      if (!inline_value) return true;
      error = option + " takes no value";
      return false;
    };
    // Done before the table lookup and the duplicate test, so -h needs no row of its own and "-h
    // --help" counts as given twice.
    if (option == "-h") option = "--help";
    // The parser takes the options of the table, and no other.
    if (std::none_of(Options().begin(), Options().end(),
                     [&](const OptionInfo& o) { return option == o.name; })) {
      error = "unknown option " + QuotedInput(arguments[i]);
      return std::nullopt;
    }
    if (option != "--drive" && !given.insert(option).second) {
      error = option + " is given twice";
      return std::nullopt;
    }

    if (option == "--help") {
      if (!flag()) return std::nullopt;
      cl.help = true;
    } else if (option == "--version") {
      if (!flag()) return std::nullopt;
      cl.version = true;
    } else if (option == "--manual") {
      const std::optional<std::string> v = value();
      if (!v) return std::nullopt;
      if (!SetManual(*v, cl, error)) return std::nullopt;
    } else if (option == "--screenshot" || option == "--font" || option == "--record") {
      const std::optional<std::string> v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = option + " needs the name of a file";
        return std::nullopt;
      }
      if (option == "--screenshot") cl.screenshot = *v;
      if (option == "--font") cl.picture.font_path = *v;
      if (option == "--record") cl.record = *v;
      // --record is left out because a run in the terminal can be recorded too.
      if (option != "--record") picture_given = true;
    } else if (option == "--phosphor") {
      const std::optional<std::string> v = value();
      if (!v) return std::nullopt;
      if (*v == "green") {
        cl.picture.phosphor = headless::Phosphor::kGreen;
      } else if (*v == "amber") {
        cl.picture.phosphor = headless::Phosphor::kAmber;
      } else if (*v == "white") {
        cl.picture.phosphor = headless::Phosphor::kWhite;
      } else {
        error = "--phosphor takes green, amber or white, not " + QuotedInput(*v);
        return std::nullopt;
      }
      picture_given = true;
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
      // The set of given options catches the same name twice; this catches one of each, as in
      // "--script a --keys Enter".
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
      // Reached when an option has a row in Options() but no branch above. No value has been taken
      // yet, so arguments[i] is still the option itself.
      error = "unknown option " + QuotedInput(arguments[i]);
      return std::nullopt;
    }
  }

  // Tested after the loop so that --headless may come after the options that need it.
  if (!cl.headless && (cl.script_file || cl.keys || dump_given || cl.bells)) {
    error = "--script, --keys, --dump and --bells go with --headless";
    return std::nullopt;
  }
  if (!cl.headless && picture_given) {
    error = "--screenshot, --font and --phosphor go with --headless";
    return std::nullopt;
  }
  // The current drive is one that exists.
  if (!cl.machine.drives.empty() && std::none_of(cl.machine.drives.begin(), cl.machine.drives.end(),
                                                 [&](const pc::DriveConfig& d) {
                                                   return d.letter == cl.machine.current_drive;
                                                 })) {
    // Falls back to the first drive of the list, not the lowest letter. Without any drive in the
    // list, the configured current drive stays as it is.
    cl.machine.current_drive = cl.machine.drives.front().letter;
  }
  return cl;
}

}  // namespace talmor
