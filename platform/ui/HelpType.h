#pragma once
// How a control names its help: by keyword or by context number.
enum THelpType { htKeyword, htContext };
