#pragma once

// Defined where the block scans of text take sixteen bytes at a time with
// SSE2; elsewhere they take a word of eight. VARNOLT_PORTABLE_SCANS takes
// the word path on any machine, so that the tests check it on x86-64 too.
#if defined(__SSE2__) && !defined(VARNOLT_PORTABLE_SCANS)
#define VARNOLT_SSE2_BLOCKS 1
#endif
