#include <algorithm>
#include <new>

#include "numbers/limits.h"
#include "numbers/number_list.h"
#include "vcl/sysutils.h"

namespace {

[[noreturn]] void ThrowOutOfMemory() { throw EOutOfMemory("Out of memory"); }

// Makes room for one more element before anything else happens, so that a
// failure here leaves the list, EnteredText and the source untouched.
void ReserveOneMore() {
  const std::size_t size = Numbers.size();
  const std::size_t limit = NumbersLimit();
  if (size >= limit) ThrowOutOfMemory();
  if (size < Numbers.capacity()) return;

  // Spare room keeps a long run of entries from copying the list each time;
  // when that much memory is not to be had, exactly one more element will do.
  const std::size_t roomy = std::min(limit, std::max<std::size_t>(16, size + size / 2));
  try {
    Numbers.reserve(roomy);
    return;
  } catch (const std::bad_alloc&) {
  }
  try {
    Numbers.reserve(size + 1);
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory();
  }
}

}  // namespace

void EnterNumber(const TextSource& source) {
  ReserveOneMore();
  EnteredText = source();
  const int32_t value = StrToInt(EnteredText);
  Numbers.push_back(value);  // cannot fail: the room is there
}
