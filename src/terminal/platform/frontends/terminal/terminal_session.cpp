#include "platform/frontends/terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/frontends/terminal/named_keys.h"
#include "platform/frontends/terminal/terminfo.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/machine.h"

// A sanitizer calls this back before it ends the process after a report (the runtime's own name,
// weak so that a build without sanitizers links).
extern "C" void __sanitizer_set_death_callback(  // NOLINT(bugprone-reserved-identifier)
    void (*callback)()) __attribute__((weak));

namespace talmor::terminal {

namespace {

// What the signal handlers need, prepared while the session starts: everything they do is
// async-signal-safe (write, read, lseek, dup2, tcsetattr, sigaction, unlink).
struct Emergency {
  volatile sig_atomic_t active = 0;
  int terminal_fd = -1;
  int input_fd = 0;
  termios saved{};
  termios raw{};
  char enter[512] = {};  // modes the session sets, sent again after a stop
  std::size_t enter_length = 0;
  char leave[512] = {};  // modes given back
  std::size_t leave_length = 0;
  int capture_fd = -1;    // where standard output and error go meanwhile
  int saved_stdout = -1;  // the originals
  int saved_stderr = -1;
  int wake_pipe[2] = {-1, -1};
  volatile sig_atomic_t redraw = 0;
};

Emergency g_emergency;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGXCPU, SIGXFSZ,
                                  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};
struct sigaction g_previous[NSIG];

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Leaves the terminal as it was and prints what the program wrote meanwhile.
void RestoreNow() {
  if (!g_emergency.active) return;
  g_emergency.active = 0;
  const int saved_errno = errno;
  WriteAll(g_emergency.terminal_fd, g_emergency.leave, g_emergency.leave_length);
  tcsetattr(g_emergency.input_fd, TCSADRAIN, &g_emergency.saved);
  if (g_emergency.saved_stdout >= 0) dup2(g_emergency.saved_stdout, STDOUT_FILENO);
  if (g_emergency.saved_stderr >= 0) dup2(g_emergency.saved_stderr, STDERR_FILENO);
  if (g_emergency.capture_fd >= 0 && lseek(g_emergency.capture_fd, 0, SEEK_SET) == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(g_emergency.capture_fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      WriteAll(g_emergency.terminal_fd, buffer, static_cast<std::size_t>(n));
    }
  }
  errno = saved_errno;
}

void Wake() {
  const int saved_errno = errno;
  const char note = 'w';
  if (g_emergency.wake_pipe[1] >= 0) (void)!write(g_emergency.wake_pipe[1], &note, 1);
  errno = saved_errno;
}

void OnResize(int) {
  g_emergency.redraw = 1;
  Wake();
}

// Stopped (only by a signal: the terminal sends Ctrl+Z as a key): give the terminal back while
// stopped, take it again on continuing.
void OnStop(int) {
  if (!g_emergency.active) return;
  const int saved_errno = errno;
  WriteAll(g_emergency.terminal_fd, g_emergency.leave, g_emergency.leave_length);
  tcsetattr(g_emergency.input_fd, TCSADRAIN, &g_emergency.saved);
  (void)raise(SIGSTOP);  // nothing else to do in a handler if it fails
  errno = saved_errno;
}

void OnContinue(int) {
  if (!g_emergency.active) return;
  const int saved_errno = errno;
  tcsetattr(g_emergency.input_fd, TCSADRAIN, &g_emergency.raw);
  WriteAll(g_emergency.terminal_fd, g_emergency.enter, g_emergency.enter_length);
  errno = saved_errno;
  g_emergency.redraw = 1;
  Wake();
}

// The program is asked to end. The first time, the PC stops it at its next idle point (the
// wake-up note ends a wait in progress), so that it unwinds in order and its temporary files are
// deleted outside the handler; the run then ends by the same signal. Asked again before that
// happened: delete them, restore, and let the signal do what it did before us.
void OnEnd(int signal_number) {
  if (!pc::StopRequested()) {
    pc::RequestStop(signal_number);
    Wake();
    return;
  }
  pc::DeleteTemporaryFiles();
  RestoreNow();
  sigaction(signal_number, &g_previous[signal_number], nullptr);
  (void)raise(signal_number);
}

// A fault: restore, put back the previous handler, and return to fault again into it (a fault
// signal sent by another process is raised again instead).
void OnFault(int signal_number, siginfo_t* info, void*) {
  pc::DeleteTemporaryFiles();
  RestoreNow();
  sigaction(signal_number, &g_previous[signal_number], nullptr);
  if (signal_number == SIGABRT || info == nullptr || info->si_code <= 0) (void)raise(signal_number);
}

void OnExit() {
  pc::DeleteTemporaryFiles();
  RestoreNow();
}

void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, &g_previous[signal_number]);
}

void InstallFault(int signal_number) {
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigaction(signal_number, &action, &g_previous[signal_number]);
}

bool CopyInto(char* buffer, std::size_t size, std::size_t& length, const std::string& text) {
  if (text.size() >= size) return false;
  std::copy(text.begin(), text.end(), buffer);  // a length goes with it: no terminating zero
  length = text.size();
  return true;
}

// A capability to write (padding applied).
std::string Cap(const char* name) {
  return TerminfoOutput(name);
}

std::string WithNumber(const std::string& format, int value) {
  return TerminfoFormat(format, value);
}

}  // namespace

bool LocaleIsUtf8() {
  // The locale's name, as the C library picks it: the first of these that is set and not empty.
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != 0) break;
  }
  if (name == nullptr || *name == 0) return false;
  // Its character set is the part after the point (before a modifier "@..."): read from the name
  // rather than by loading the locale, which reads several files at every start.
  const char* dot = std::strchr(name, '.');
  if (dot == nullptr) return false;
  std::string codeset(dot + 1, std::strcspn(dot + 1, "@"));
  codeset.erase(std::remove(codeset.begin(), codeset.end(), '-'), codeset.end());
  return strcasecmp(codeset.c_str(), "utf8") == 0;
}

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string& error, CastWriter* record) {
  if (g_emergency.active) {
    error = "the terminal is already in use by this program";
    return nullptr;
  }
  std::unique_ptr<TerminalSession> session(new TerminalSession());
  session->record_ = record;
  session->opened_ = std::chrono::steady_clock::now();
  if (!session->Start(error)) return nullptr;
  return session;
}

bool TerminalSession::Start(std::string& error) {
  input_fd_ = STDIN_FILENO;
  if (!isatty(input_fd_) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return false;
  }
  ScreenStrings screen;
  if (!LoadCodes(screen, error)) return false;
  const std::string enter = EnterString(screen);
  if (!PrepareEmergency(enter, LeaveString(screen), error)) return false;
  if (!OpenTerminal(error)) return false;
  CaptureStandardOutput();
  TakeTerminal();
  Write(enter);
  return true;
}

// The control strings of this terminal, from its terminfo entry (already padded) or xterm's.
bool TerminalSession::LoadCodes(ScreenStrings& screen, std::string& error) {
  const bool utf8 = LocaleIsUtf8();
  if (!LoadTerminfo(STDOUT_FILENO)) {
    // No terminfo entry for this terminal: most terminals understand xterm's codes, though not
    // all erase a given number of cells or erase in the current colours.
    codes_ = XtermCodes(8, utf8);
    codes_.erase_characters = nullptr;
    codes_.erase_with_background = false;
    return true;
  }
  codes_.utf8 = utf8;
  const std::string cup = TerminfoString("cup");
  if (cup.empty()) {
    const char* term = std::getenv("TERM");
    error = "this terminal cannot move its cursor (TERM=" + std::string(term ? term : "") + ")";
    return false;
  }
  // Formatting through terminfo costs more than drawing a row: the usual motion is made here.
  if (cup == kAnsiMotionFormat) {
    codes_.move_to = AnsiMotion;
  } else {
    codes_.move_to = [cup](int row, int column) { return TerminfoFormat(cup, row, column); };
  }
  codes_.carriage_return = Cap("cr");
  codes_.cursor_down = Cap("cud1");
  codes_.erase_line = Cap("el");
  if (const std::string ech = TerminfoString("ech"); !ech.empty())
    codes_.erase_characters = [ech](int count) { return WithNumber(ech, count); };
  codes_.erase_with_background = TerminfoFlag("bce");
  codes_.reset = Cap("sgr0");
  const std::string setaf = TerminfoString("setaf"), setab = TerminfoString("setab");
  const int colours = TerminfoNumber("colors");
  codes_.colours =
      (!codes_.reset.empty() && !setaf.empty() && !setab.empty() && colours >= 8) ? colours : 0;
  for (int i = 0; i < 8 && codes_.colours; ++i) {
    codes_.foreground[i] = WithNumber(setaf, i);
    codes_.background[i] = WithNumber(setab, i);
    if (codes_.colours >= 16) codes_.foreground[i + 8] = WithNumber(setaf, i + 8);
  }
  if (!codes_.reset.empty()) {
    codes_.bold = Cap("bold");
    codes_.blink = Cap("blink");
    codes_.underline = Cap("smul");
    codes_.reverse = Cap("rev");
  }
  codes_.enter_alternate = Cap("smacs");
  codes_.exit_alternate = Cap("rmacs");
  // Some terminals (screen, tmux, the Linux console) draw lines with the alternate set only
  // once it is enabled.
  if (!utf8 && !codes_.enter_alternate.empty()) screen.enable_alternate = Cap("enacs");
  const std::string pairs = TerminfoString("acsc");
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto from = static_cast<unsigned char>(pairs[i]);
    if (from < 128) codes_.alternate_map[from] = pairs[i + 1];
  }
  codes_.hide_cursor = Cap("civis");
  codes_.show_cursor = Cap("cnorm");
  codes_.clear = Cap("clear");
  codes_.bell = Cap("bel");
  screen.enter_screen = Cap("smcup");
  screen.leave_screen = Cap("rmcup");
  screen.no_wrap = Cap("rmam");
  screen.wrap = Cap("smam");
  if (codes_.clear.empty()) codes_.clear = codes_.move_to(0, 0) + Cap("ed");
  return true;
}

// What takes the terminal over: its own screen, no wrap at the margin, the cursor hidden, a clear
// screen, and any-motion mouse reporting with SGR coordinates (terminals that lack them, such as
// the Linux console, report presses and releases in the older form).
std::string TerminalSession::EnterString(const ScreenStrings& screen) const {
  return screen.enter_screen + (screen.wrap.empty() ? "" : screen.no_wrap) + codes_.hide_cursor +
         screen.enable_alternate + codes_.reset + codes_.clear +
         "\x1B[?1000h\x1B[?1003h\x1B[?1006h";
}

// What gives it back as it was.
std::string TerminalSession::LeaveString(const ScreenStrings& screen) const {
  std::string leave = "\x1B[?1006l\x1B[?1003l\x1B[?1000l" + codes_.reset + codes_.exit_alternate +
                      codes_.show_cursor + (screen.no_wrap.empty() ? "" : screen.wrap) +
                      screen.leave_screen;
  if (screen.leave_screen.empty()) leave += codes_.clear;
  return leave;
}

// What the signal handlers need to give the terminal back or take it again: the two strings and
// both sets of modes, kept where a handler may read them.
bool TerminalSession::PrepareEmergency(const std::string& enter, const std::string& leave,
                                       std::string& error) const {
  if (!CopyInto(g_emergency.enter, sizeof g_emergency.enter, g_emergency.enter_length, enter) ||
      !CopyInto(g_emergency.leave, sizeof g_emergency.leave, g_emergency.leave_length, leave)) {
    error = "this terminal's control strings are too long";
    return false;
  }
  if (tcgetattr(input_fd_, &g_emergency.saved) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  termios raw = g_emergency.saved;
  // No signals from keys (Ctrl+C, Ctrl+Z, Ctrl+\ are keys), no flow control (Ctrl+S, Ctrl+Q),
  // no line editing, no echo, bytes as they come; a break on the line is ignored.
  raw.c_iflag &= ~(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_iflag |= IGNBRK;
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_emergency.raw = raw;
  return true;
}

// Our own copy of the terminal for writing, and the pipe that wakes the input wait.
bool TerminalSession::OpenTerminal(std::string& error) {
  terminal_fd_ = dup(STDOUT_FILENO);
  if (terminal_fd_ < 0 || pipe2(g_emergency.wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot set up the terminal: ") + std::strerror(errno);
    return false;
  }
  fcntl(terminal_fd_, F_SETFD, FD_CLOEXEC);
  g_emergency.terminal_fd = terminal_fd_;
  g_emergency.input_fd = input_fd_;
  return true;
}

// Standard output and error (when it is this terminal) are kept aside until the end.
void TerminalSession::CaptureStandardOutput() {
  std::fflush(stdout);
  std::fflush(stderr);
  g_emergency.capture_fd = memfd_create("talmor-output", MFD_CLOEXEC);
  if (g_emergency.capture_fd < 0) return;
  g_emergency.saved_stdout = dup(STDOUT_FILENO);
  dup2(g_emergency.capture_fd, STDOUT_FILENO);
  if (isatty(STDERR_FILENO)) {
    g_emergency.saved_stderr = dup(STDERR_FILENO);
    dup2(g_emergency.capture_fd, STDERR_FILENO);
  }
}

// Raw modes, and the handlers that give the terminal back on every way out.
void TerminalSession::TakeTerminal() const {
  tcsetattr(input_fd_, TCSADRAIN, &g_emergency.raw);
  g_emergency.redraw = 0;
  g_emergency.active = 1;
  static bool exit_hook = false;
  if (!exit_hook) {
    (void)std::atexit(OnExit);  // without it, the destructor still restores on a normal end
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(OnExit);
    exit_hook = true;
  }
  for (int s : kEndingSignals) Install(s, OnEnd, 0);
  for (int s : kFaultSignals) InstallFault(s);
  // Resizes and stops must not break the program's own reads and writes: those calls go on.
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGTTIN, OnStop, SA_RESTART);
  Install(SIGTTOU, OnStop, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
}

TerminalSession::~TerminalSession() {
  Restore();
}

void TerminalSession::Restore() {
  if (restored_) return;
  restored_ = true;
  std::fflush(stdout);
  std::fflush(stderr);
  // Handlers first, so that no signal comes in between.
  for (int s : kEndingSignals) sigaction(s, &g_previous[s], nullptr);
  for (int s : kFaultSignals) sigaction(s, &g_previous[s], nullptr);
  for (int s : {SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT})
    sigaction(s, &g_previous[s], nullptr);
  if (record_ != nullptr && g_emergency.active) {
    Record(std::string_view(g_emergency.leave, g_emergency.leave_length));
  }
  RestoreNow();
  for (int* fd : {&g_emergency.capture_fd, &g_emergency.saved_stdout, &g_emergency.saved_stderr,
                  &g_emergency.wake_pipe[0], &g_emergency.wake_pipe[1], &terminal_fd_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  g_emergency.terminal_fd = -1;
}

void TerminalSession::Record(std::string_view bytes) {
  if (record_ == nullptr) return;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - opened_);
  record_->Output(static_cast<std::uint64_t>(ms.count()), bytes);
}

int TerminalSession::wake_fd() const {
  return g_emergency.wake_pipe[0];
}

// NOLINTNEXTLINE(readability-make-member-function-const): writing changes what the terminal shows
bool TerminalSession::Write(std::string_view bytes) {
  Record(bytes);
  while (!bytes.empty()) {
    const ssize_t n = write(terminal_fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (ioctl(terminal_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    return {size.ws_col, size.ws_row};
  }
  return {80, 25};
}

bool TerminalSession::TakeRedrawRequest() {
  char notes[64];
  while (read(g_emergency.wake_pipe[0], notes, sizeof notes) > 0) {
  }
  const bool redraw = g_emergency.redraw != 0;
  g_emergency.redraw = 0;
  return redraw;
}

void TerminalSession::AddKeySequences(InputDecoder& decoder) const {
  if (!TerminfoLoaded()) return;
  const struct {
    const char* cap;
    NamedKey key;
  } keys[] = {
      {"kcuu1", NamedKey::kUp},     {"kcud1", NamedKey::kDown},   {"kcuf1", NamedKey::kRight},
      {"kcub1", NamedKey::kLeft},   {"khome", NamedKey::kHome},   {"kend", NamedKey::kEnd},
      {"kpp", NamedKey::kPageUp},   {"knp", NamedKey::kPageDown}, {"kich1", NamedKey::kInsert},
      {"kdch1", NamedKey::kDelete}, {"kcbt", NamedKey::kBackTab}, {"kent", NamedKey::kEnter},
      {"kf1", NamedKey::kF1},       {"kf2", NamedKey::kF2},       {"kf3", NamedKey::kF3},
      {"kf4", NamedKey::kF4},       {"kf5", NamedKey::kF5},       {"kf6", NamedKey::kF6},
      {"kf7", NamedKey::kF7},       {"kf8", NamedKey::kF8},       {"kf9", NamedKey::kF9},
      {"kf10", NamedKey::kF10},     {"kf11", NamedKey::kF11},     {"kf12", NamedKey::kF12},
  };
  for (const auto& k : keys) {
    if (const auto code = NamedKeyCode(k.key, 0)) decoder.AddSequence(TerminfoString(k.cap), *code);
  }
}

}  // namespace talmor::terminal
