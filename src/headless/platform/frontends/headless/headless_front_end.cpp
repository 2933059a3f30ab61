/*
 * Plays the script to the program and moves virtual time, both from Idle, which the PC calls when
 * the program has nothing to do. A timed wait only advances the clock and checks the stall limits;
 * any other turn takes pending dumps and screenshots, then delivers one event. When the script is
 * used up or the program stalls, Stop makes the final dump and leaves by throwing MachineStop.
 */
#include "platform/frontends/headless/headless_front_end.h"

#include <cstdio>

#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_input.h"

namespace talmor::headless {

HeadlessFrontEnd::HeadlessFrontEnd(ScriptReader script, DumpMode mode, std::FILE* echo,
                                   StallLimits limits, bool keep_dumps)
    : script_(std::move(script)),
      mode_(mode),
      echo_(echo),
      limits_(limits),
      keep_dumps_(keep_dumps) {}

void HeadlessFrontEnd::Idle(pc::IdleKind kind, std::optional<std::uint64_t> deadline_ms) {
  Present();
  if (kind == pc::IdleKind::kWait) {
    // A deadline already past leaves the clock alone, so time never runs backwards. Such waits add
    // no machine time, and the count of turns is what bounds them.
    if (deadline_ms && *deadline_ms > now_ms_) now_ms_ = *deadline_ms;
    ++waits_since_poll_;
    if (waits_since_poll_ > limits_.idle_turns || now_ms_ - last_poll_ms_ > limits_.machine_ms) {
      stalled_ = true;
      Stop(kStalledExitCode);
    }
    return;
  }

  waits_since_poll_ = 0;
  last_poll_ms_ = now_ms_;
  const ScriptEvent* next = nullptr;
  while ((next = script_.Peek()) != nullptr &&
         (next->kind == ScriptEvent::Kind::kDump || next->kind == ScriptEvent::Kind::kScreenshot)) {
    if (next->kind == ScriptEvent::Kind::kScreenshot) {
      // The name is copied before Pop takes the event away from the reader.
      const std::string file = next->file;
      script_.Pop();
      if (screenshot_taker_) screenshot_taker_(file);
      continue;
    }
    script_.Pop();
    DumpNow();
    dumped_since_event_ = true;
  }
  if (next == nullptr) {
    script_used_up_ = true;
    Stop(0);
  }
  const ScriptEvent event = *next;
  script_.Pop();
  Deliver(event);
  dumped_since_event_ = false;
}

void HeadlessFrontEnd::Deliver(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Kind::kKey:
      if (!pc::PushKey(event.key.scan_code, event.key.character)) ++lost_keys_;
      break;
    case ScriptEvent::Kind::kMouseMove:
      mouse_x_ = event.x;
      mouse_y_ = event.y;
      pc::SetMouseInput(mouse_x_, mouse_y_, buttons_);
      break;
    case ScriptEvent::Kind::kButtons:
      buttons_ = event.buttons;
      pc::SetMouseInput(mouse_x_, mouse_y_, buttons_);
      break;
    case ScriptEvent::Kind::kWait:
      now_ms_ += event.wait_ms;
      // Time the script itself asks for does not count towards the stall limit.
      last_poll_ms_ = now_ms_;
      break;
    case ScriptEvent::Kind::kDump:
    case ScriptEvent::Kind::kScreenshot:
      break;  // handled before delivery
  }
}

void HeadlessFrontEnd::DumpNow() {
  const CapturedScreen screen = CapturedScreen::Now();
  last_dump_ms_ = now_ms_;
  const std::string text = screen.Dump(mode_);
  if (keep_dumps_) {
    dumps_.push_back(screen);
    output_ += text;
  }
  if (echo_ && !text.empty()) {
    // A failed write leaves its mark in ferror(echo_), which the owner of the stream looks at.
    (void)std::fwrite(text.data(), 1, text.size(), echo_);
    std::fflush(echo_);
  }
}

void HeadlessFrontEnd::FinalDump() {
  if (final_dumped_) return;
  final_dumped_ = true;
  // The time is compared too, because a timed wait after the dump lets the program draw again
  // without any script event.
  if (dumped_since_event_ && last_dump_ms_ == now_ms_) return;
  DumpNow();
}

void HeadlessFrontEnd::Stop(int exit_code) {
  // The dump comes before the throw, while the screen is still as the program left it; code that
  // runs during unwinding could redraw it.
  FinalDump();
  throw pc::MachineStop{exit_code};
}

}  // namespace talmor::headless
