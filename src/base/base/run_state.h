// State that starts afresh with each run of a program. A process may run several programs one
// after the other (the tests run hundreds), and each must find the globals as they were when the
// process started. Every global of that kind joins the registry on the line after its
// definition:
//
//   inline ShortText UnitName = "trace"_t;
//   TALMOR_RESET_EACH_RUN(UnitName);
//
// The registry keeps a copy of the start value; ResetRunState puts every registered global back
// to it. The front ends call ResetRunState before they start a program, so a program never calls
// it itself.
#pragma once

#include <type_traits>

namespace talmor {

// One global and its start value, linked into the registry by its constructor.
class RunStateEntry {
 public:
  RunStateEntry(const RunStateEntry&) = delete;
  RunStateEntry& operator=(const RunStateEntry&) = delete;
  virtual void Reset() = 0;

 protected:
  RunStateEntry() noexcept;
  ~RunStateEntry() = default;

 private:
  friend void ResetRunState();
  RunStateEntry* next_ = nullptr;
};

template <typename T>
class StartValue final : public RunStateEntry {
 public:
  // Called during static initialisation, once the global holds its start value.
  explicit StartValue(T& global) noexcept(std::is_nothrow_copy_constructible_v<T>)
      : global_(global), start_(global) {}
  void Reset() override { global_ = start_; }

 private:
  T& global_;
  const T start_;
};

// Every registered global back to its start value.
void ResetRunState();

}  // namespace talmor

// Registers a namespace-scope global (in a header or in a source's unnamed namespace).
#define TALMOR_RESET_EACH_RUN(global)                                  \
  inline ::talmor::StartValue<decltype(global)> global##_start_value { \
    global                                                             \
  }
