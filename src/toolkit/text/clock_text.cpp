// The current date and time as display texts, read from the DOS clock.
#include "platform/pc/clock.h"
#include "text/blanks.h"
#include "text/dates.h"
#include "text/numbers.h"

namespace talmor {

ShortText DateText() {
  const pc::DosDate date = pc::GetDate();
  const ShortText text = NumberToText(date.day, 2, 0) + '/' + NumberToText(date.month, 2, 0) + '/' +
                         NumberToText(date.year, 4, 0);
  return ZeroFill(text).Sub(1, 10);
}

ShortText TimeText() {
  const pc::DosTime time = pc::GetTime();
  const ShortText text = NumberToText(time.hour, 2, 0) + ':' + NumberToText(time.minute, 2, 0) +
                         ':' + NumberToText(time.second, 2, 0);
  return ZeroFill(text).Sub(1, 8);
}

}  // namespace talmor
