/*
 * Reads both extremes off the sorted list's ends, once an empty list is refused.
 */
#include "numbers/empty_list.h"
#include "numbers/number_list.h"
#include "vcl/sysutils.h"

Extremes ComputeExtremes() {
  RequireNumbers();
  SortNumbers();
  return Extremes{IntToStr(Numbers.front()), IntToStr(Numbers.back())};
}
