#pragma once
// Makes TClearControl, TClearPanel and TClearButton known to form data with their published
// properties and streaming defaults. Call before reading a definition that uses them; later
// calls add nothing.
void RegisterClearCtrlClasses();
