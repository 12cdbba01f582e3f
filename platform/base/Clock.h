#pragma once
// The wall clock as the program reads it.

// The minute of the current local time, 0 to 59. The setting PIPSNIP_MINUTE=0..59 in the
// environment fixes it for tests and scripted runs; another value raises EConvertError.
int CurrentLocalMinute();
