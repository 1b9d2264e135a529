/*
 * Bubbles the largest unsettled element to the end on each pass, without stopping early once
 * sorted.
 */
#include "textbook_exchange_sort.h"

void TextbookExchangeSort(int32_t* a, std::size_t n) {
  for (std::size_t pass = 0; pass < n; ++pass) {
    for (std::size_t j = 1; j < n; ++j) {
      if (a[j] < a[j - 1]) {
        const int32_t temporary = a[j];
        a[j] = a[j - 1];
        a[j - 1] = temporary;
      }
    }
  }
}
