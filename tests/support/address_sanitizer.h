#pragma once

// VARNOLT_UNDER_ASAN is defined where the tests are built with
// AddressSanitizer, whose own bookkeeping inflates the resident memory and
// reserves far more address space than a small limit leaves.
#if defined(__SANITIZE_ADDRESS__)
#define VARNOLT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNOLT_UNDER_ASAN 1
#endif
#endif
