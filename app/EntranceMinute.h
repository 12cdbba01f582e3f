#pragma once
// The minute that chooses the entry edge: the local clock's, unless the setting
// PIPSNIP_MINUTE=0..59 fixes it (tests and scripted runs); another value of the setting
// raises EConvertError.
int EntranceMinute();
